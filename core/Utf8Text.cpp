/*
 * Reads UTF-8 one sequence at a time and reports malformed bytes by value instead of failing.
 * Utf8DecodeAt does the checking, Utf8CharacterAt turns its refusals and surrogates into one-byte
 * replacements, and Utf8Prefix steps through those.
 */
#include "Utf8Text.h"

#include <cstdint>

namespace nixer {

std::pair<char32_t, std::size_t> Utf8DecodeAt(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // `pos` must lie inside the text; only the bytes after the lead are checked against its end.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return {0, 0};
    }
    if (pos + length > s.size()) return {0, 0};
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80 for 0, and values past Unicode's end, such as F4 90
    // 80 80 for 0x110000.
    if (cp < min || cp > 0x10FFFF) return {0, 0};
    return {cp, length};
}

std::pair<char32_t, std::size_t> Utf8CharacterAt(std::string_view text, std::size_t pos) {
    const auto [cp, length] = Utf8DecodeAt(text, pos);
    if (length == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
    return {cp, length};
}

std::string_view Utf8Prefix(std::string_view text, std::size_t characters) {
    std::size_t pos = 0;
    for (std::size_t counted = 0; counted < characters && pos < text.size(); ++counted) {
        pos += Utf8CharacterAt(text, pos).second;
    }
    return text.substr(0, pos);
}

}  // namespace nixer
