#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzReference.h"
#include "IniText.h"

// Reading any bytes at all must give a value within the documented limits, for names of any
// case, and never crash; so must the same bytes read as UTF-16 of either order. Any bytes as a
// value are cut as the reference cuts them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const std::string& text :
         {std::string(file), "\xFF\xFE" + std::string(file), "\xFE\xFF" + std::string(file)}) {
        for (std::string_view key : {"ExitTime", "exittime", "Top", ""}) {
            const std::string value = nixer::IniReadValue(text, "Setting", key);
            if (nixer::fuzz::ReferenceCharacterCount(value) > 1023) std::abort();
            if (value.find_first_of("\r\n") != std::string::npos) std::abort();
            if (nixer::IniReadValue(text, "SETTING", key) != value) std::abort();
            nixer::IniValueToInt(value, 5);
        }
    }

    // The same bytes as one value, line breaks taken out and fenced so nothing is trimmed.
    std::string stored = "<";
    for (const char c : file) stored += (c == '\r' || c == '\n') ? '.' : c;
    stored += ">";
    const std::string value =
        nixer::IniReadValue("[Setting]\r\nExitTime=" + stored + "\r\n", "Setting", "ExitTime");
    if (value != nixer::fuzz::ReferenceCut(stored, 1023)) std::abort();
    return 0;
}
