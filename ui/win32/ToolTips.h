#pragma once

#include <windows.h>

#include <string>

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

    HWND handle() const { return m_tips; }

private:
    HWND m_tips = nullptr;
    HWND m_owner = nullptr;
};

}  // namespace nixer
