#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace nixer {

// What a control tells a screen reader beyond the system's own account of it; every part left
// empty keeps the system's.
struct AccessibleTraits {
    std::wstring name;
    long role = 0;
    long addedStates = 0;  // STATE_SYSTEM_* flags on top of the system's own
    std::wstring defaultAction;
    // Runs the default action; it must return at once, so it posts what it does.
    std::function<void(HWND)> doDefaultAction;
    std::function<std::wstring(HWND)> value;
};

// Answers the screen reader's requests for the control's client object (WM_GETOBJECT) with the
// system's own object, `traits` laid over it, for as long as the control lives.
void ExposeAccessible(HWND control, AccessibleTraits traits);

}  // namespace nixer
