#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nixer {

// One tooltip control per window, showing each control's hint while the mouse rests on it.
class ToolTips {
public:
    ToolTips() = default;
    ~ToolTips();
    ToolTips(const ToolTips&) = delete;
    ToolTips& operator=(const ToolTips&) = delete;

    // Creates the tooltip control for the controls of `owner`.
    void create(HWND owner);
    // `hint` is UTF-8; a CR LF in it starts a new line of the tip.
    void add(HWND control, const std::string& hint);
    // The tips' own font follows the window's density.
    void setDpi(UINT dpi);
    // After the controls have moved: where their hints show while they are disabled.
    void followLayout();

    HWND handle() const { return m_tips; }

private:
    HWND m_tips = nullptr;
    HWND m_owner = nullptr;
    std::vector<HWND> m_areaControls;  // the control of each area tool, whose id is its index + 1
};

}  // namespace nixer
