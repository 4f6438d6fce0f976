#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nixer {

// Text to signed 32-bit integer: leading space characters (code 32 only) skipped, then either
// "$" and 1 or more hex digits whose value fits in 32 bits (read as a signed pattern), or an
// optional sign and 1 or more decimal digits within the signed 32-bit range. Nothing may follow
// the last digit. nullopt when the text breaks these rules.
std::optional<std::int32_t> TextToInt(std::string_view text);

// Plain decimal, "-" for negatives, no grouping, no leading zeros.
std::string IntToText(std::int32_t value);

}  // namespace nixer
