#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "IniText.h"
#include "IntConv.h"

namespace {

template <typename Char>
std::size_t LineBreaks(std::basic_string_view<Char> s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))) ++count;
    }
    return count;
}

// Everything a write changes lies between the longest common prefix and suffix of the old and
// new text. It may rewrite the inside of one line, or add the key's line (with its section
// header and a missing final line break), but never touch another line.
template <typename Char>
void CheckOnlyTheKeyLineChanged(std::basic_string_view<Char> before, std::basic_string_view<Char> after) {
    const auto isBreak = [](Char c) { return c == Char('\r') || c == Char('\n'); };
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::basic_string_view<Char> removed = before.substr(prefix, before.size() - prefix - suffix);
    const std::basic_string_view<Char> added = after.substr(prefix, after.size() - prefix - suffix);
    if (std::any_of(removed.begin(), removed.end(), isBreak)) std::abort();
    if (!removed.empty() && std::any_of(added.begin(), added.end(), isBreak)) std::abort();
    if (LineBreaks(added) > 3) std::abort();
}

// The UTF-16 code units after the byte order mark.
std::u16string Units(std::string_view file, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
        const auto first = static_cast<unsigned char>(file[i]);
        const auto second = static_cast<unsigned char>(file[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

// The same for a UTF-16 file, unit by unit: it stays UTF-16 of the same order, and one whose
// last unit is cut off is never edited.
void CheckUtf16Write(std::string_view body, bool bigEndian, std::string_view key, const std::string& text,
                     std::int32_t value) {
    const std::string before = (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + std::string(body);
    std::string after;
    try {
        after = nixer::IniWriteValue(before, "Setting", key, text);
    } catch (const nixer::IniTextError&) {
        if (before.size() % 2 == 0) std::abort();
        return;
    }
    if (before.size() % 2 != 0 || after.size() % 2 != 0) std::abort();
    if (after.compare(0, 2, before, 0, 2) != 0) std::abort();
    if (nixer::IniValueToInt(nixer::IniReadValue(after, "Setting", key), value == 0 ? 1 : 0) != value)
        std::abort();
    CheckOnlyTheKeyLineChanged<char16_t>(Units(before, bigEndian), Units(after, bigEndian));
    if (nixer::IniWriteValue(after, "Setting", key, text) != after) std::abort();
}

}  // namespace

// After a write the key reads back as written, and no other line of the file has changed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    static constexpr std::string_view keys[] = {"ExitTime", "Top", "Left", "Width", "Height", "exittime"};
    const std::string_view key = keys[data[4] % std::size(keys)];
    const std::string_view before(reinterpret_cast<const char*>(data) + 5, size - 5);

    const std::string text = nixer::IntToText(value);
    // Bytes that start with a UTF-16 byte order mark are that file's own UTF-16 text.
    if (!before.starts_with("\xFF\xFE") && !before.starts_with("\xFE\xFF")) {
        const std::string after = nixer::IniWriteValue(before, "Setting", key, text);
        if (nixer::IniValueToInt(nixer::IniReadValue(after, "Setting", key), value == 0 ? 1 : 0) != value)
            std::abort();
        CheckOnlyTheKeyLineChanged<char>(before, after);
        // Writing the same value again changes nothing.
        if (nixer::IniWriteValue(after, "Setting", key, text) != after) std::abort();
    }
    for (const bool bigEndian : {false, true}) CheckUtf16Write(before, bigEndian, key, text, value);
    return 0;
}
