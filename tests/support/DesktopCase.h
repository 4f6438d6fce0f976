#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace nixer::test {

// Runs an X11 test once without a window manager and once under openbox.
struct DesktopCase {
    const char* name;
    bool windowManager;
};

inline void PrintTo(const DesktopCase& row, std::ostream* os) {
    *os << row.name;
}

inline auto Desktops() {
    return ::testing::Values(DesktopCase{"NoWindowManager", false}, DesktopCase{"Openbox", true});
}

inline std::string DesktopName(const ::testing::TestParamInfo<DesktopCase>& info) {
    return info.param.name;
}

}  // namespace nixer::test
