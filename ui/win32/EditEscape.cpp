#include "EditEscape.h"

#include "CommonControls.h"

namespace nixer {

namespace {

constexpr UINT_PTR SubclassId = 1;

LRESULT CALLBACK WithoutEscape(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // The edit acts on the key press or on its character, depending on the system: both stop here.
    if ((message == WM_KEYDOWN || message == WM_CHAR) && wParam == VK_ESCAPE) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, &WithoutEscape, SubclassId);
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void IgnoreEscape(HWND edit) {
    SetWindowSubclass(edit, &WithoutEscape, SubclassId, 0);
}

}  // namespace nixer
