#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// A second, deliberately different reading of the integer rules, for the fuzzers to check
// the real one against: it trims, validates by character class and leaves the arithmetic to
// the standard library.
namespace nixer::fuzz {

inline bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

inline std::string_view StripZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

inline std::optional<std::int32_t> ReferenceTextToInt(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    if (text.front() == '$') {
        const std::string_view hex = text.substr(1);
        if (!AllOf(hex, isxdigit)) return std::nullopt;
        const std::string_view significant = StripZeros(hex);
        if (significant.size() > 8) return std::nullopt;
        const unsigned long value = std::strtoul(std::string(significant).c_str(), nullptr, 16);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!AllOf(text, isdigit)) return std::nullopt;
    const std::string_view significant = StripZeros(text);
    if (significant.size() > 10) return std::nullopt;
    long long value = std::strtoll(std::string(significant).c_str(), nullptr, 10);
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace nixer::fuzz
