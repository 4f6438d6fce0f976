#include "ScreenMessageBox.h"

#include <algorithm>
#include <string>

#include "Dpi.h"
#include "WideConversion.h"
#include "Win32Handles.h"

namespace nixer {

namespace {

using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// The font the system's message boxes write in, at the given density.
OwnedFont MessageFont(UINT dpi) {
    static const auto forDpi = [] {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<SystemParametersInfoForDpiFunction>(
                            reinterpret_cast<void*>(GetProcAddress(user32, "SystemParametersInfoForDpi")))
                      : nullptr;
    }();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    const BOOL known = forDpi ? forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)
                              : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return OwnedFont(known ? CreateFontIndirectW(&metrics.lfMessageFont) : nullptr);
}

bool IsBreak(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Each word wider than `width` pixels, broken into lines that are not.
std::wstring BreakLongWords(HDC dc, std::wstring_view text, int width) {
    std::wstring broken;
    broken.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBreak(text[i])) {
            broken += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsBreak(text[end])) ++end;
        std::wstring_view word = text.substr(i, end - i);
        i = end;
        for (;;) {
            int fit = 0;
            SIZE size{};
            GetTextExtentExPointW(dc, word.data(), static_cast<int>(word.size()), width, &fit, nullptr,
                                  &size);
            std::size_t kept = static_cast<std::size_t>(fit);
            if (kept >= word.size()) {
                broken += word;
                break;
            }
            if (kept == 0) kept = 1;
            // A character of two units stays whole.
            if (IS_HIGH_SURROGATE(word[kept - 1])) kept = kept > 1 ? kept - 1 : 2;
            broken += word.substr(0, kept);
            broken += L'\n';
            word.remove_prefix(kept);
        }
    }
    return broken;
}

int TextHeight(HDC dc, std::wstring_view text, int width) {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    return rect.bottom - rect.top;
}

// The longest start of `text` that, with the mark, is no taller than `height` pixels.
std::wstring CutToHeight(HDC dc, const std::wstring& text, int width, int height) {
    static constexpr std::wstring_view Mark = L"\u2026";
    if (TextHeight(dc, text, width) <= height) return text;
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (TextHeight(dc, text.substr(0, middle) + std::wstring(Mark), width) <= height)
            fits = middle;
        else
            tooLong = middle;
    }
    if (fits > 0 && IS_HIGH_SURROGATE(text[fits - 1])) --fits;
    return text.substr(0, fits) + std::wstring(Mark);
}

std::wstring FitMessageToScreen(HWND owner, std::wstring_view text) {
    MONITORINFO screen{};
    screen.cbSize = sizeof(screen);
    if (!GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &screen))
        return std::wstring(text);
    // The box wraps its text at a width of its own (about a quarter of a 100 % screen under
    // Wine, growing with the density) and widens for a longer word: up to half the screen leaves
    // room for its icon and margins. Its height is measured as if it wrapped at that width, and
    // what the screen holds besides its title bar, button and margins is the most it may take.
    const UINT dpi = WindowDpi(owner);
    const int screenWidth = screen.rcWork.right - screen.rcWork.left;
    const int width = screenWidth / 2;
    const int wrapWidth =
        std::min(MulDiv(screenWidth / 4, static_cast<int>(dpi), static_cast<int>(DesignDpi)), width);
    const WindowDc dc(nullptr);
    const OwnedFont font = MessageFont(dpi);
    if (!dc || !font || wrapWidth <= 0) return std::wstring(text);
    const HGDIOBJ old = SelectObject(dc.get(), font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    const int frame = SystemMetricForDpi(SM_CYCAPTION, dpi) + 2 * SystemMetricForDpi(SM_CYFIXEDFRAME, dpi);
    const int height =
        screen.rcWork.bottom - screen.rcWork.top - frame - 4 * (metrics.tmHeight + metrics.tmExternalLeading);
    const std::wstring fitted =
        height > 0 ? CutToHeight(dc.get(), BreakLongWords(dc.get(), text, width), wrapWidth, height)
                   : std::wstring(text);
    SelectObject(dc.get(), old);
    return fitted;
}

}  // namespace

int ShowScreenMessageBox(HWND owner, std::string_view text, std::string_view title, UINT style) {
    return MessageBoxW(owner, FitMessageToScreen(owner, Utf8ToWide(text)).c_str(), Utf8ToWide(title).c_str(),
                       style);
}

}  // namespace nixer
