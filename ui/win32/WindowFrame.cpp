#include "WindowFrame.h"

#include "Dpi.h"

namespace nixer {

WindowBounds FrameInDesignUnits(const RECT& frame, UINT dpi) {
    return {ScaleToDesign(frame.left, dpi), ScaleToDesign(frame.top, dpi),
            ScaleToDesign(frame.right - frame.left, dpi), ScaleToDesign(frame.bottom - frame.top, dpi)};
}

RECT FrameInPixels(const WindowBounds& bounds, UINT dpi) {
    // Position and size each scaled on their own, so each comes back as stored.
    const int left = ScaleToDpi(bounds.left, dpi);
    const int top = ScaleToDpi(bounds.top, dpi);
    return RECT{left, top, left + ScaleToDpi(bounds.width, dpi), top + ScaleToDpi(bounds.height, dpi)};
}

RECT WorkspaceToScreen(const RECT& placement, const RECT& monitor, const RECT& work, bool toolWindow) {
    if (toolWindow) return placement;
    RECT screen = placement;
    OffsetRect(&screen, work.left - monitor.left, work.top - monitor.top);
    return screen;
}

RECT RestoredFrame(HWND window) {
    RECT frame{};
    if (!IsIconic(window)) {
        GetWindowRect(window, &frame);
        return frame;
    }
    // Minimized, the frame the window is restored to is the one that counts.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    // Minimized, the window's monitor is the one of the frame it is restored to.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return placement.rcNormalPosition;
    }
    const bool toolWindow = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    return WorkspaceToScreen(placement.rcNormalPosition, monitor.rcMonitor, monitor.rcWork, toolWindow);
}

}  // namespace nixer
