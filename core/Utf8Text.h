#pragma once

#include <cstddef>
#include <string_view>

namespace nixer {

// The first `characters` characters of `text`, read as UTF-8: each valid sequence is one
// character, and so is each byte that starts none, so a cut never splits a valid sequence and
// any bytes at all can be cut.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

}  // namespace nixer
