#include "EscapedText.h"

#include "ConstDef.h"
#include "Utf8Text.h"

namespace nixer {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += HexDigits[(value >> shift) & 15];
}

bool IsC1OrSeparator(char32_t point) {
    // Some readers take NEL and the Unicode separators as line ends too.
    return (point >= 0x80 && point <= 0x9f) || point == 0x2028 || point == 0x2029;
}

bool IsSurrogate(char32_t point) {
    return point >= 0xD800 && point <= 0xDFFF;
}

// The escape for a control character, or false for any other character.
bool AppendControlEscape(std::string& line, char32_t point) {
    if (point == U'\n') {
        line += "\\n";
    } else if (point == U'\r') {
        line += "\\r";
    } else if (point == U'\t') {
        line += "\\t";
    } else if (point < 0x20 || point == 0x7f) {
        line += "\\x";
        AppendHex(line, static_cast<unsigned>(point), 2);
    } else if (IsC1OrSeparator(point)) {
        line += "\\u";
        AppendHex(line, static_cast<unsigned>(point), 4);
    } else {
        return false;
    }
    return true;
}

// The one walk through outside text: each control escaped; with `everything`, also a backslash, a
// lone surrogate and each byte that starts no character, so the result can be read back exactly.
std::string Escaped(std::string_view text, bool everything) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [point, length] = Utf8DecodeAt(text, i);
        if (length == 0) {
            if (everything) {
                line += "\\x";
                AppendHex(line, static_cast<unsigned char>(text[i]), 2);
            } else {
                line += text[i];  // no character, so no control: left to the view to draw
            }
            ++i;
            continue;
        }
        if (everything && point == U'\\') {
            line += "\\\\";
        } else if (everything && IsSurrogate(point)) {
            line += "\\u";
            AppendHex(line, static_cast<unsigned>(point), 4);
        } else if (!AppendControlEscape(line, point)) {
            line.append(text.substr(i, length));
        }
        i += length;
    }
    return line;
}

}  // namespace

std::string EscapedText(std::string_view text) {
    return Escaped(text, true);
}

std::string EchoedText(std::string_view text, std::size_t characters) {
    const std::string_view kept = Utf8Prefix(text, characters);
    std::string echoed = EscapedText(kept);
    if (kept.size() != text.size()) echoed += ConstDef::EchoCutMark;
    return echoed;
}

std::string ShownControls(std::string_view text) {
    return Escaped(text, false);
}

}  // namespace nixer
