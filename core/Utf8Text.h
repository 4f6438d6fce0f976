#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace nixer {

// The first `characters` characters of `text`, read as UTF-8: each valid sequence is one
// character, and so is each byte that starts none, so a cut never splits a valid sequence and
// any bytes at all can be cut.
// The code point of the UTF-8 sequence at `pos` and the sequence's length; length 0 when the
// byte there starts none. The three-byte forms of surrogates count as sequences here.
std::pair<char32_t, std::size_t> Utf8DecodeAt(std::string_view text, std::size_t pos);

std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

}  // namespace nixer
