#pragma once

#include <windows.h>

#include <optional>

#include "ShownWindow.h"
#include "TextFit.h"

namespace nixer {

// The width a control's caption takes in its own font and the width the control leaves it, in
// pixels at the window's density, for a push button, check box or label of the design; none for
// other kinds.
std::optional<Design::CaptionRoom> CaptionRoomOf(HWND control, Design::Kind kind, UINT dpi);

// Widths as the window's controls draw their captions, turned into pixels of the 96-dpi design.
class Win32TextMeasure : public Design::TextMeasure {
public:
    Win32TextMeasure(HWND window, const Design::Window& design, UINT dpi)
        : m_window(window), m_design(design), m_dpi(dpi) {}
    int width(const Design::Control& control) const override;

private:
    HWND m_window;
    const Design::Window& m_design;
    UINT m_dpi;
};

}  // namespace nixer
