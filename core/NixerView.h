#pragma once

#include <cstdint>
#include <string>

#include "BrowserSweep.h"
#include "Countdown.h"

namespace nixer {

// The main window's outer frame, title bar and borders included, in pixels at 96 dpi (100 %): a
// front end on a denser screen converts, so stored values mean the same at every density.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const WindowBounds&) const = default;
};

// A point on the desktop, in the same units.
struct DesktopPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const DesktopPoint&) const = default;
};

// What the main window's logic reads and sets on the window and its countdown timer.
class NixerView : public SweepView, public ExitTimerView {
public:
    // The window's caption, which the taskbar entry shows too.
    virtual void setCaption(const std::string& caption) = 0;
    virtual WindowBounds outerBounds() const = 0;
    virtual void setOuterBounds(const WindowBounds& bounds) = 0;
    // The work area (the screen less docked bars such as a taskbar) of the screen that holds
    // `point`, or of the nearest screen when none does; empty when no screen is known.
    virtual WindowBounds workAreaAt(DesktopPoint point) const = 0;
    virtual void focusExitButton() = 0;
    // Modal; returns once the dialog is hidden again.
    virtual void showSettingDialog() = 0;
    virtual void showAboutDialog() = 0;
    // Closes the main window by its one close path, which ends the program.
    virtual void closeWindow() = 0;
};

}  // namespace nixer
