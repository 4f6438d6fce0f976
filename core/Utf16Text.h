#pragma once

#include <string>
#include <string_view>

namespace nixer {

enum class ByteOrder { LittleEndian, BigEndian };

// UTF-16 code units, two bytes each in `order` (a trailing odd byte is left out), as UTF-8. A
// surrogate without its partner becomes the three-byte form of its own value, so that
// Utf8ToUtf16 gives back exactly the units it came from, whatever they were.
std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order);

// The reverse: UTF-8 text (the three-byte forms of lone surrogates included) as UTF-16 code
// units in `order`. A byte that starts no such sequence becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view text, ByteOrder order);

}  // namespace nixer
