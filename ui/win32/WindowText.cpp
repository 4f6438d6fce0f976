/*
 * Converts between UTF-8 strings and the UTF-16 that the wide Win32 text calls take.
 */
#include "WindowText.h"

#include "WideConversion.h"

namespace nixer {

std::string WindowTextUtf8(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // GetWindowTextLengthW may overestimate, so the count actually copied cuts off the terminating
    // null and any excess.
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return WideToUtf8(text);
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
    SetWindowTextW(window, Utf8ToWide(text).c_str());
}

}  // namespace nixer
