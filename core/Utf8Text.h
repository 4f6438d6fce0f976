#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace nixer {

// The code point of the UTF-8 sequence at `pos` and the sequence's length; length 0 when the
// byte there starts none. The three-byte forms of surrogates count as sequences here.
std::pair<char32_t, std::size_t> Utf8DecodeAt(std::string_view text, std::size_t pos);

// The character at `pos`: a valid sequence's code point and length, or U+FFFD and 1 for a byte
// that starts none (the three-byte form of a surrogate included, as it is no character).
std::pair<char32_t, std::size_t> Utf8CharacterAt(std::string_view text, std::size_t pos);

// The first `characters` characters of `text`, read as UTF-8: each valid sequence is one
// character, and so is each byte that starts none, so a cut never splits a valid sequence and
// any bytes at all can be cut.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

}  // namespace nixer
