#include "IniText.h"

#include <vector>

#include "IntConv.h"
#include "Utf16Text.h"
#include "Utf8Text.h"

namespace nixer {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t ValueCharacterLimit = 1023;
constexpr std::string_view NewFileLineBreak = "\r\n";
constexpr std::string_view Utf16LeBom = "\xFF\xFE";
constexpr std::string_view Utf16BeBom = "\xFE\xFF";

enum class LineKind { Other, Blank, Comment, Section, Key };

struct Line {
    std::size_t start = 0;       // first byte of the line's text (after a BOM on the first line)
    std::size_t contentEnd = 0;  // where the line break begins
    std::size_t end = 0;         // just after the line break
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, blanks dropped
    std::string_view value;  // a key's value, blanks dropped
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

void Classify(std::string_view content, Line& line) {
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == '[') {
        // An unclosed bracket still starts a section, so the keys below it are never taken for
        // keys of the section before.
        std::string_view inner = trimmed.substr(1);
        inner = inner.substr(0, inner.find(']'));
        line.kind = LineKind::Section;
        line.name = Trim(inner);
    } else if (const std::size_t equals = trimmed.find('='); equals != std::string_view::npos) {
        const std::string_view name = Trim(trimmed.substr(0, equals));
        if (!name.empty()) {
            line.kind = LineKind::Key;
            line.name = name;
            line.value = Trim(trimmed.substr(equals + 1));
        }
    }
}

// LF, CR LF and a lone CR all end a line.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = text.starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
    while (pos < text.size()) {
        Line line;
        line.start = pos;
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        line.contentEnd = end;
        if (end < text.size()) {
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        }
        line.end = end;
        Classify(text.substr(line.start, line.contentEnd - line.start), line);
        lines.push_back(line);
        pos = end;
    }
    return lines;
}

struct SectionSpan {
    std::size_t header = 0;  // index of the header line
    std::size_t end = 0;     // index of the first line after the section
};

// Like Windows profile reading, the first of duplicate sections is the one used.
std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !SameName(lines[i].name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != LineKind::Section) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionSpan span, std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        if (lines[i].kind == LineKind::Key && SameName(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

// New lines follow the file's first line break; a file without one gets CR LF.
std::string_view LineBreakOf(std::string_view text, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (line.end > line.contentEnd) return text.substr(line.contentEnd, line.end - line.contentEnd);
    }
    return NewFileLineBreak;
}

std::optional<ByteOrder> Utf16OrderOf(std::string_view fileText) {
    if (fileText.starts_with(Utf16LeBom)) return ByteOrder::LittleEndian;
    if (fileText.starts_with(Utf16BeBom)) return ByteOrder::BigEndian;
    return std::nullopt;
}

std::string ReadValue(std::string_view fileText, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(fileText);
    const std::optional<SectionSpan> span = FindSection(lines, section);
    if (!span) return {};
    const std::optional<std::size_t> index = FindKey(lines, *span, key);
    if (!index) return {};
    std::string_view value = lines[*index].value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(Utf8Prefix(value, ValueCharacterLimit));
}

// With no `newLineBreak` given, new lines follow the file's own.
std::string WriteValue(std::string_view fileText, std::string_view section, std::string_view key,
                       std::string_view value, std::optional<std::string_view> newLineBreak) {
    const std::vector<Line> lines = SplitLines(fileText);
    const std::string_view lineBreak = newLineBreak.value_or(LineBreakOf(fileText, lines));
    std::string result;
    result.reserve(fileText.size() + section.size() + key.size() + value.size() + 8);

    const std::optional<SectionSpan> span = FindSection(lines, section);
    if (!span) {
        result.append(fileText);
        if (!lines.empty() && lines.back().end == lines.back().contentEnd) result.append(lineBreak);
        result.append("[").append(section).append("]").append(lineBreak);
        result.append(key).append("=").append(value).append(lineBreak);
        return result;
    }

    if (const std::optional<std::size_t> index = FindKey(lines, *span, key)) {
        // The key keeps its spelling from the file; the line keeps its own line break.
        const Line& line = lines[*index];
        result.append(fileText.substr(0, line.start));
        result.append(line.name).append("=").append(value);
        result.append(fileText.substr(line.contentEnd));
        return result;
    }

    // A section's trailing blank lines and comments usually introduce what follows it, so the
    // new key goes in front of them, right after the section's last other line.
    std::size_t last = span->end - 1;
    while (last > span->header &&
           (lines[last].kind == LineKind::Blank || lines[last].kind == LineKind::Comment)) {
        --last;
    }
    const Line& anchor = lines[last];
    result.append(fileText.substr(0, anchor.end));
    if (anchor.end == anchor.contentEnd) result.append(lineBreak);
    result.append(key).append("=").append(value).append(lineBreak);
    result.append(fileText.substr(anchor.end));
    return result;
}

}  // namespace

std::string IniReadValue(std::string_view fileText, std::string_view section, std::string_view key) {
    if (const std::optional<ByteOrder> order = Utf16OrderOf(fileText)) {
        return ReadValue(Utf16ToUtf8(fileText.substr(Utf16LeBom.size()), *order), section, key);
    }
    return ReadValue(fileText, section, key);
}

std::string IniWriteValue(std::string_view fileText, std::string_view section, std::string_view key,
                          std::string_view value) {
    const std::optional<ByteOrder> order = Utf16OrderOf(fileText);
    if (!order) return WriteValue(fileText, section, key, value, std::nullopt);
    if (fileText.size() % 2 != 0) throw IniTextError("the file's UTF-16 text has an odd number of bytes");
    // Edited as UTF-8 and turned back unit for unit, so every other unit stays exactly as it was.
    const std::string_view bom = fileText.substr(0, Utf16LeBom.size());
    const std::string edited =
        WriteValue(Utf16ToUtf8(fileText.substr(bom.size()), *order), section, key, value, NewFileLineBreak);
    return std::string(bom) + Utf8ToUtf16(edited, *order);
}

std::int32_t IniValueToInt(std::string_view valueText, std::int32_t defaultValue) {
    // The C-style hex prefix is accepted at the very start only, as the "$" prefix.
    if (valueText.size() > 2 && valueText[0] == '0' && (valueText[1] == 'x' || valueText[1] == 'X')) {
        std::string converted = "$";
        converted.append(valueText.substr(2));
        return TextToInt(converted).value_or(defaultValue);
    }
    return TextToInt(valueText).value_or(defaultValue);
}

}  // namespace nixer
