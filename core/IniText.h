#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "NixerError.h"

namespace nixer {

// The INI text rules Nixer.ini has always been read and written by. A file that starts with a
// UTF-16 byte order mark (either order) is UTF-16 text: it is read as such, and written back
// in the same encoding with its mark; the lines Nixer adds there end in CR LF. Any other file
// is bytes, read as UTF-8 where they are, with an optional UTF-8 byte order mark.

// Raised when a file's text cannot be edited without damaging it; what() says why.
class IniTextError : public NixerError {
public:
    using NixerError::NixerError;
};

// The value text of `key` in `section` (names matched without regard to ASCII case): blanks
// around it and one pair of enclosing matching quotes dropped, cut to its first 1023
// characters (UTF-8: a valid sequence is one character, so is a byte that starts none; the cut
// never splits a valid sequence). Empty when the section or key is missing.
std::string IniReadValue(std::string_view fileText, std::string_view section, std::string_view key);

// `fileText` with `key` in `section` set to `value`: an existing key is replaced where it
// stands, a new key is appended at the end of its section, a missing section is appended at
// the end of the file. Every other byte stays as it was. Throws IniTextError for UTF-16 text
// with an odd number of bytes: where its last unit ends is unknown, so nothing is added to it.
std::string IniWriteValue(std::string_view fileText, std::string_view section, std::string_view key,
                          std::string_view value);

// An integer setting: "0x"/"0X" at the very start of a longer text reads as "$", then the
// text-to-integer rules apply; the default when the text is not a valid integer.
std::int32_t IniValueToInt(std::string_view valueText, std::int32_t defaultValue);

}  // namespace nixer
