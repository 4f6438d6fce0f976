#pragma once

#include "DesktopAdapters.h"

namespace nixer {

// A session Nixer cannot reach: it can list no windows (which is not the same as finding none),
// and no keys are held.
class NullWindowSystem final : public WindowSystem {
public:
    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override { return std::nullopt; }
    void postClose(WindowId) override {}
    CloseReport flush() override { return {}; }
};

class NullKeyState final : public KeyState {
public:
    bool shiftHeld() override { return false; }
    bool controlHeld() override { return false; }
};

}  // namespace nixer
