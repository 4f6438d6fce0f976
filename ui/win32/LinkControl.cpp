#include "LinkControl.h"

// oleacc.h needs windows.h first.
#include <oleacc.h>

#include <string>
#include <utility>

#include "Accessibility.h"
#include "AccessibleProxy.h"
#include "CommonControls.h"
#include "WideConversion.h"
#include "Win32Handles.h"

namespace nixer {

namespace {

constexpr UINT_PTR SubclassId = 0x4C4B;  // "LK"

// What the static itself tells its parent of a click.
WPARAM Clicked(HWND link) {
    return MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED);
}

void Open(HWND link) {
    SendMessageW(GetParent(link), WM_COMMAND, Clicked(link), reinterpret_cast<LPARAM>(link));
}

bool OpensOn(const MSG& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_CHAR) &&
           (message.wParam == VK_RETURN || message.wParam == VK_SPACE);
}

void PaintFocus(HWND link) {
    // As the push buttons do: no frame while the window hides keyboard cues.
    if (GetFocus() != link || (SendMessageW(link, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) return;
    const WindowDc dc(link);
    RECT client{};
    GetClientRect(link, &client);
    DrawFocusRect(dc.get(), &client);
}

LRESULT CALLBACK ActAsLink(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter and Space come to the link rather than to the dialog's default button.
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            LRESULT code = DefSubclassProc(link, message, wParam, lParam);
            if (key && OpensOn(*key)) code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            // A key held down opens once, not once for every repeat.
            if ((wParam == VK_RETURN || wParam == VK_SPACE) && !(lParam & (1 << 30))) Open(link);
            if (wParam == VK_RETURN || wParam == VK_SPACE) return 0;
            break;
        case WM_CHAR:
            if (wParam == VK_RETURN || wParam == VK_SPACE) return 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Pressed, not yet opened: a button opens on its release, and not when the mouse was
            // moved off it before that.
            SetCapture(link);
            return 0;
        case WM_LBUTTONUP: {
            if (GetCapture() != link) return 0;
            ReleaseCapture();
            RECT client{};
            GetClientRect(link, &client);
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (PtInRect(&client, at)) Open(link);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE: {
            const LRESULT result = DefSubclassProc(link, message, wParam, lParam);
            InvalidateRect(link, nullptr, TRUE);
            return result;
        }
        case WM_PAINT: {
            const LRESULT result = DefSubclassProc(link, message, wParam, lParam);
            PaintFocus(link);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(link, &ActAsLink, SubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(link, message, wParam, lParam);
}

}  // namespace

void MakeLink(HWND label) {
    SetWindowSubclass(label, &ActAsLink, SubclassId, 0);
    // Asked by a screen reader, the default action opens the link once its request has returned.
    AccessibleTraits traits;
    traits.role = ROLE_SYSTEM_LINK;
    traits.addedStates = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED;
    traits.defaultAction = Utf8ToWide(std::string(Accessibility::LinkAction));
    traits.doDefaultAction = [](HWND link) {
        PostMessageW(GetParent(link), WM_COMMAND, Clicked(link), reinterpret_cast<LPARAM>(link));
    };
    ExposeAccessible(label, std::move(traits));
}

}  // namespace nixer
