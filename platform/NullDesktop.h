#pragma once

#include "DesktopAdapters.h"

namespace nixer {

// A session Nixer cannot reach: no windows to sweep, no keys held.
class NullWindowSystem final : public WindowSystem {
public:
    std::vector<TopLevelWindow> topLevelWindows() override { return {}; }
    void postClose(WindowId) override {}
    void flush() override {}
};

class NullKeyState final : public KeyState {
public:
    bool shiftHeld() override { return false; }
    bool controlHeld() override { return false; }
};

}  // namespace nixer
