#include "CaptionFit.h"

#include <string>

#include "DialogTemplate.h"
#include "Dpi.h"
#include "Win32Handles.h"

namespace nixer {

namespace {

// Around a push button's caption: its edges and the focus rectangle inside them, with a little
// air. Beside a check box's: the box and the gap after it.
int Chrome(Design::Kind kind, UINT dpi) {
    switch (kind) {
        case Design::Kind::Button:
            return 2 * (SystemMetricForDpi(SM_CXEDGE, dpi) + ScaleToDpi(3, dpi));
        case Design::Kind::CheckBox:
            return ScaleToDpi(13 + 6, dpi);
        default:
            return 0;
    }
}

int TextWidth(HWND control, Design::Kind kind) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const WindowDc dc(control);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT rect{0, 0, 0, 0};
    // A label shows its text as it stands; a button's '&' marks its Alt letter.
    const UINT prefix = kind == Design::Kind::Label ? DT_NOPREFIX : 0;
    DrawTextW(dc.get(), text.c_str(), length, &rect, DT_CALCRECT | DT_SINGLELINE | prefix);
    SelectObject(dc.get(), old);
    return rect.right - rect.left;
}

}  // namespace

std::optional<Design::CaptionRoom> CaptionRoomOf(HWND control, Design::Kind kind, UINT dpi) {
    if (kind != Design::Kind::Button && kind != Design::Kind::CheckBox && kind != Design::Kind::Label)
        return std::nullopt;
    RECT rect{};
    GetClientRect(control, &rect);
    return Design::CaptionRoom{TextWidth(control, kind), rect.right - Chrome(kind, dpi)};
}

int Win32TextMeasure::width(const Design::Control& control) const {
    HWND window = GetDlgItem(m_window, ControlId(m_design, control.name));
    if (!window) return 0;
    const int pixels = TextWidth(window, control.kind) + Chrome(control.kind, m_dpi);
    const int design = static_cast<int>((pixels * DesignDpi + m_dpi - 1) / m_dpi);
    // A control that grows takes a design pixel more, since the design's edges rather than its
    // widths are scaled, which may take a pixel off a width; one that fits stays as designed.
    return design > control.rect.width ? design + 1 : design;
}

}  // namespace nixer
