#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "WindowDesign.h"

namespace nixer {

// What the dialog template cannot say about a window of the design: its links act as links, and
// a control the table names for a screen reader is known by that name; a status bar's value is
// `statusText`, the text it shows. `window` holds the design's controls by their identifiers.
void MakeAccessible(HWND window, const Design::Window& design, std::function<std::wstring()> statusText = {});

// Tells a screen reader that the status bar's text has been set, even to the text it had.
void AnnounceStatus(HWND statusBar);

}  // namespace nixer
