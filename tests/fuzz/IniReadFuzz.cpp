#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "IniText.h"

// Reading any bytes at all must give a value within the documented limits, for names of any
// case, and never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (std::string_view key : {"ExitTime", "exittime", "Top", ""}) {
        const std::string value = nixer::IniReadValue(file, "Setting", key);
        if (value.size() > 1023) std::abort();
        if (value.find_first_of("\r\n") != std::string::npos) std::abort();
        if (nixer::IniReadValue(file, "SETTING", key) != value) std::abort();
        nixer::IniValueToInt(value, 5);
    }
    return 0;
}
