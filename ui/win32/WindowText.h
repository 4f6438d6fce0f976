#pragma once

#include <windows.h>

#include <string>

namespace nixer {

// A window's text (a caption, an edit's content) as UTF-8.
std::string WindowTextUtf8(HWND window);

// Replaces a window's text, given as UTF-8.
void SetWindowTextUtf8(HWND window, const std::string& text);

}  // namespace nixer
