#pragma once

#include <windows.h>

namespace nixer {

// Makes a static text control act as a link: reached by Tab and shown with a focus frame while it
// has the focus; opened by a click, on the button's release inside it as a push button is, and
// by Enter or Space; a screen reader sees a link whose default action opens it. Opening tells
// the parent STN_CLICKED, as the static itself would. A click leaves the focus where it was.
void MakeLink(HWND label);

}  // namespace nixer
