/*
 * Gives the fuzzers independent answers to compare with the program's integer parsing and its
 * counting and cutting of UTF-8 text. The integer side skips leading spaces, checks the digits,
 * strips zeros and limits the length before the standard library converts. The UTF-8 side rests on
 * one function that measures the character at a position; counting and cutting both step through
 * the text with it, so they agree on where characters end.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// A second, deliberately different reading of the integer and UTF-8 rules, for the fuzzers to
// check the real ones against: it trims, validates by character class and leaves the
// arithmetic to the standard library.
namespace nixer::fuzz {

// An empty text fails, which is how a lone "$", "+" or "-" gets rejected. The cast matters because
// the character class functions are undefined for negative values other than EOF, which bytes
// above 0x7F would be where char is signed.
inline bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// One digit is always left of a text of zeros, so "000" becomes "0" and still converts.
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
        // Eight hex digits fill 32 bits exactly, so the narrowing below loses nothing. The top bit
        // becomes the sign: "$FFFFFFFF" gives -1.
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
    // Ten digits are at most 9999999999, well within long long, so strtoll cannot overflow. Zeros
    // are stripped first so that padding does not count towards the limit.
    if (significant.size() > 10) return std::nullopt;
    long long value = std::strtoll(std::string(significant).c_str(), nullptr, 10);
    if (negative) value = -value;
    // The range is checked after the sign is applied: "-2147483648" passes, while "2147483648" is
    // refused.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The length of the well-formed UTF-8 sequence at `pos`, or 1 for a byte that starts none, by
// the table of well-formed byte sequences rather than by decoding.
inline std::size_t ReferenceCharacterLength(std::string_view s, std::size_t pos) {
    struct Row {
        unsigned char lead[2];
        unsigned char second[2];
        std::size_t length;
    };
    // The lead ranges do not overlap, so at most one row applies. The narrower second-byte ranges
    // shut out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4). For
    // example, ED A0 80 counts as three single bytes.
    static constexpr Row rows[] = {
        {{0xC2, 0xDF}, {0x80, 0xBF}, 2}, {{0xE0, 0xE0}, {0xA0, 0xBF}, 3}, {{0xE1, 0xEC}, {0x80, 0xBF}, 3},
        {{0xED, 0xED}, {0x80, 0x9F}, 3}, {{0xEE, 0xEF}, {0x80, 0xBF}, 3}, {{0xF0, 0xF0}, {0x90, 0xBF}, 4},
        {{0xF1, 0xF3}, {0x80, 0xBF}, 4}, {{0xF4, 0xF4}, {0x80, 0x8F}, 4},
    };
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (const Row& row : rows) {
        if (at(pos) < row.lead[0] || at(pos) > row.lead[1]) continue;
        // This must come before the reads that follow, which would otherwise run past the end on a
        // sequence cut short.
        if (pos + row.length > s.size()) return 1;
        if (at(pos + 1) < row.second[0] || at(pos + 1) > row.second[1]) return 1;
        for (std::size_t i = 2; i < row.length; ++i) {
            if (at(pos + i) < 0x80 || at(pos + i) > 0xBF) return 1;
        }
        return row.length;
    }
    // Reached by ASCII, and by bytes that can start no sequence.
    return 1;
}

// Each step is at least one byte, so the loop ends on any input and broken bytes count one each.
inline std::size_t ReferenceCharacterCount(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < s.size(); pos += ReferenceCharacterLength(s, pos)) ++count;
    return count;
}

// Cuts between characters, never inside a well-formed one: two characters of "a", C3 A9, "b" are
// three bytes. A shorter text comes back whole. The result is a view, valid only as long as the
// bytes behind `s`.
inline std::string_view ReferenceCut(std::string_view s, std::size_t characters) {
    std::size_t pos = 0;
    for (; characters > 0 && pos < s.size(); --characters) pos += ReferenceCharacterLength(s, pos);
    return s.substr(0, pos);
}

}  // namespace nixer::fuzz
