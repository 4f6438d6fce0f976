#pragma once

#include <windows.h>

#include <string_view>

namespace nixer {

// A message box that stays on its screen whatever its text. The system's box grows as wide as
// its longest word and as tall as its text, so a word wider than half the screen's work area is
// broken across lines, and a text taller than the work area holds besides the box's title bar,
// button and margins is cut and marked with "…". Texts in UTF-8; returns what MessageBoxW returns.
int ShowScreenMessageBox(HWND owner, std::string_view text, std::string_view title, UINT style);

}  // namespace nixer
