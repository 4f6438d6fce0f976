#pragma once

#include <cstdint>
#include <limits>

namespace nixer::test {

// The ends of the settings' 32-bit range, spelt one way in every test.
inline constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace nixer::test
