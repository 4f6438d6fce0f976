#include "WindowFrame.h"

#include <cstdint>

#include "Dpi.h"

namespace nixer {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// The first design unit at or after `startPixel`, and the most units from there up to `endPixel`.
void InwardSpan(LONG startPixel, LONG endPixel, UINT dpi, std::int32_t& start, std::int32_t& length) {
    start = static_cast<std::int32_t>(CeilDiv(std::int64_t{startPixel} * DesignDpi, dpi));
    const std::int64_t room = std::int64_t{endPixel} - ScaleToDpi(start, dpi);
    length = static_cast<std::int32_t>(room > 0 ? FloorDiv(room * DesignDpi, dpi) : 0);
}

}  // namespace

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

WindowBounds WorkAreaInDesignUnits(const RECT& work, UINT dpi) {
    WindowBounds area;
    InwardSpan(work.left, work.right, dpi, area.left, area.width);
    InwardSpan(work.top, work.bottom, dpi, area.top, area.height);
    return area;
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
