/*
 * Finds the density a window shows at, converts lengths between it and the 96-dpi design, and
 * switches off the system's own rescaling of dialogs. The newer user32 functions are looked up by
 * name once and kept in function-local statics; where one is missing, the code falls back on a
 * system-wide value or does nothing.
 */
#include "Dpi.h"

#include "Win32Handles.h"

namespace nixer {

namespace {

// Looked up at run time: Windows before 10 and older Wine lack them, and the program still runs there.
template <class Function>
Function User32Function(const char* name) {
    // GetModuleHandleW adds no reference to the module, so the handle is not released.
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using SetDialogDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, int, int);
using SetDialogControlDpiChangeBehaviorFunction = BOOL(WINAPI*)(HWND, int, int);

// DIALOG_DPI_CHANGE_BEHAVIORS and DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values.
constexpr int DdcDisableAll = 0x0001;
constexpr int DcdcDisableFontUpdate = 0x0001;
constexpr int DcdcDisableRelayout = 0x0002;

UINT SystemDpi() {
    const WindowDc screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : DesignDpi;
}

}  // namespace

// Never 0, so the result can serve as the divisor in ScaleToDesign.
UINT WindowDpi(HWND window) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return dpi;
    }
    return SystemDpi();
}

int ScaleToDpi(int designPixels, UINT dpi) {
    return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(DesignDpi));
}

int ScaleToDesign(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(DesignDpi), static_cast<int>(dpi));
}

// At 120 dpi edges 5 and 10 become 6 and 13, a width of 7 where 5 scaled alone gives 6; a
// neighbour starting at 10 also starts at 13.
RECT ScaleToDpi(const RECT& designRect, UINT dpi) {
    // Edges are scaled, not sizes, so neighbouring controls stay flush at every density.
    return RECT{ScaleToDpi(designRect.left, dpi), ScaleToDpi(designRect.top, dpi),
                ScaleToDpi(designRect.right, dpi), ScaleToDpi(designRect.bottom, dpi)};
}

int SystemMetricForDpi(int index, UINT dpi) {
    static const auto forDpi = User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    // The fallback ignores `dpi` and answers for the system's density.
    return forDpi ? forDpi(index, dpi) : GetSystemMetrics(index);
}

void TakeOverDialogScaling(HWND dialog) {
    static const auto dialogBehavior =
        User32Function<SetDialogDpiChangeBehaviorFunction>("SetDialogDpiChangeBehavior");
    static const auto controlBehavior =
        User32Function<SetDialogControlDpiChangeBehaviorFunction>("SetDialogControlDpiChangeBehavior");
    if (dialogBehavior) dialogBehavior(dialog, DdcDisableAll, DdcDisableAll);
    if (!controlBehavior) return;
    // Reaches only the children that exist now, so the call belongs after the dialog's controls
    // are created, as in WM_INITDIALOG.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int both = DcdcDisableFontUpdate | DcdcDisableRelayout;
        controlBehavior(child, both, both);
    }
}

}  // namespace nixer
