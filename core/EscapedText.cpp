#include "EscapedText.h"

#include "ConstDef.h"
#include "Utf8Text.h"

namespace nixer {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += HexDigits[(value >> shift) & 15];
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsC1OrSeparator(char32_t point) {
    // Some readers take NEL and the Unicode separators as line ends too.
    return (point >= 0x80 && point <= 0x9f) || point == 0x2028 || point == 0x2029;
}

bool IsSurrogate(char32_t point) {
    return point >= 0xD800 && point <= 0xDFFF;
}

}  // namespace

std::string EscapedText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [point, length] = Utf8DecodeAt(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            line += "\\x";
            AppendHex(line, byte, 2);
            ++i;
            continue;
        }
        if (point == U'\\') {
            line += "\\\\";
        } else if (point == U'\n') {
            line += "\\n";
        } else if (point == U'\r') {
            line += "\\r";
        } else if (point == U'\t') {
            line += "\\t";
        } else if (point < 0x20 || point == 0x7f) {
            line += "\\x";
            AppendHex(line, byte, 2);
        } else if (IsC1OrSeparator(point) || IsSurrogate(point)) {
            line += "\\u";
            AppendHex(line, static_cast<unsigned>(point), 4);
        } else {
            line.append(text.substr(i, length));
        }
        i += length;
    }
    return line;
}

std::string EchoedText(std::string_view text, std::size_t characters) {
    const std::string_view kept = Utf8Prefix(text, characters);
    std::string echoed = EscapedText(kept);
    if (kept.size() != text.size()) echoed += ConstDef::EchoCutMark;
    return echoed;
}

std::string ShownControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [point, length] = Utf8DecodeAt(text, i);
        if (length == 0) {
            shown += text[i++];  // no character, so no control: left to the view to draw
            continue;
        }
        if (point < 0x20) {
            AppendUtf8(shown, 0x2400 + point);  // SYMBOL FOR NULL ... SYMBOL FOR UNIT SEPARATOR
        } else if (point == 0x7f) {
            AppendUtf8(shown, 0x2421);  // SYMBOL FOR DELETE
        } else if (point == 0x85 || point == 0x2028 || point == 0x2029) {
            AppendUtf8(shown, 0x2424);  // SYMBOL FOR NEWLINE
        } else if (IsC1OrSeparator(point)) {
            AppendUtf8(shown, 0xFFFD);
        } else {
            shown.append(text.substr(i, length));
        }
        i += length;
    }
    return shown;
}

}  // namespace nixer
