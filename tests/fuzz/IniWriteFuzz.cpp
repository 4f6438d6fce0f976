#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "IniText.h"
#include "IntConv.h"

namespace {

std::size_t LineBreaks(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))) ++count;
    }
    return count;
}

// Everything a write changes lies between the longest common prefix and suffix of the old and
// new text. It may rewrite the inside of one line, or add the key's line (with its section
// header and a missing final line break), but never touch another line.
void CheckOnlyTheKeyLineChanged(std::string_view before, std::string_view after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    const std::string_view added = after.substr(prefix, after.size() - prefix - suffix);
    if (removed.find_first_of("\r\n") != std::string_view::npos) std::abort();
    if (!removed.empty() && added.find_first_of("\r\n") != std::string_view::npos) std::abort();
    if (LineBreaks(added) > 3) std::abort();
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
    const std::string after = nixer::IniWriteValue(before, "Setting", key, text);

    if (nixer::IniValueToInt(nixer::IniReadValue(after, "Setting", key), value == 0 ? 1 : 0) != value) std::abort();
    CheckOnlyTheKeyLineChanged(before, after);

    // Writing the same value again changes nothing.
    if (nixer::IniWriteValue(after, "Setting", key, text) != after) std::abort();
    return 0;
}
