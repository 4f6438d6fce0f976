/*
 * Converts between text and signed 32-bit integers. Parsing is one pass from left to right: after
 * the spaces, a "$" selects the hex branch, anything else the decimal one, and both give up at the
 * first character that does not fit.
 */
#include "IntConv.h"

#include <charconv>
#include <cstdint>

namespace nixer {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> TextToInt(std::string_view text) {
    std::size_t pos = 0;
    // Only the space character is skipped: tabs and other blanks make the text invalid.
    while (pos < text.size() && text[pos] == ' ') ++pos;

    if (pos < text.size() && text[pos] == '$') {
        ++pos;
        if (pos == text.size()) return std::nullopt;
        std::uint64_t value = 0;
        for (; pos < text.size(); ++pos) {
            const int digit = HexDigitValue(text[pos]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checked after each digit, so value is at most 0xFFFFFFFF before the next
            // multiplication and 64 bits cannot overflow, however long the text.
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        // The 32 bits are a two's complement pattern: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Without this, empty text, spaces alone or a lone sign would read as 0.
    if (pos == text.size()) return std::nullopt;
    // -2147483648 is accepted so that every value written reads back as written.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    // Negated in 64 bits, as the magnitude 2147483648 does not fit in int32_t.
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

std::string IntToText(std::int32_t value) {
    // The longest result, "-2147483648", takes 11 characters; to_chars adds no NUL, so result.ptr
    // marks the end.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace nixer
