/*
 * Converts text between UTF-16 bytes and UTF-8 in either byte order, and takes malformed input
 * without failing. Utf16ToUtf8 joins surrogate pairs into one code point before AppendUtf8 encodes
 * it, while Utf8ToUtf16 leaves decoding to Utf8DecodeAt and splits large code points back into
 * pairs for AppendUnit. Neither direction keeps state between calls.
 */
#include "Utf16Text.h"

#include <cstdint>
#include <utility>

#include "Utf8Text.h"

namespace nixer {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Surrogate values are not refused here: a lone 0xD800 comes out as ED A0 80, which Utf8DecodeAt
// accepts on the way back.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUnit(std::string& out, char32_t unit, ByteOrder order) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    if (order == ByteOrder::LittleEndian) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, ByteOrder order) {
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t i) -> char32_t {
        // Through unsigned char, since a negative char would sign-extend and spoil the other half
        // of the unit.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return order == ByteOrder::LittleEndian ? (second << 8) | first : (first << 8) | second;
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // The bound is checked before the next unit is read, so a high surrogate at the very end
        // goes out alone.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::string Utf8ToUtf16(std::string_view text, ByteOrder order) {
    std::string out;
    // Enough for any input: no byte yields more than one two-byte unit.
    out.reserve(text.size() * 2);
    for (std::size_t pos = 0; pos < text.size();) {
        auto [cp, length] = Utf8DecodeAt(text, pos);
        // Skipping a single byte keeps the loop moving and lets decoding resume at the next one; a
        // cut-off E3 81 at the end becomes two U+FFFD.
        if (length == 0) {
            cp = ReplacementCharacter;
            length = 1;
        }
        pos += length;
        if (cp >= 0x10000) {
            AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10), order);
            AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), order);
        } else {
            AppendUnit(out, cp, order);
        }
    }
    return out;
}

}  // namespace nixer
