#pragma once

#include <windows.h>

namespace nixer {

// A multi-line edit in a dialog answers Esc by posting WM_CLOSE to the dialog, as if it were the
// dialog's Cancel. In a window without a Cancel, Esc there does nothing once this is called.
void IgnoreEscape(HWND edit);

}  // namespace nixer
