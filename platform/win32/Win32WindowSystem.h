#pragma once

#include <optional>
#include <vector>

#include "WindowSystem.h"

namespace nixer {

// The desktop's top-level windows through EnumWindows. A close request is what the system menu's
// Close sends, WM_SYSCOMMAND with SC_CLOSE, posted so that no window, hung or not, can hold the
// sweep up. A window's HWND travels as its WindowId.
class Win32WindowSystem final : public WindowSystem {
public:
    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override;
    void postClose(WindowId window) override;
    CloseReport flush() override;

private:
    std::vector<WindowId> m_pending;
};

}  // namespace nixer
