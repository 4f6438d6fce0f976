#include "DesignFont.h"

#include <cwchar>
#include "Dpi.h"

namespace nixer {

DesignFont::DesignFont(UINT dpi, int designPixelHeight, bool bold, bool underline) {
    // A negative height asks for the character height, as the design's font height -12 means.
    m_font.reset(
        CreateFontW(-ScaleToDpi(designPixelHeight, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                    underline ? TRUE : FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック"));
}

void SetWindowFont(HWND window, const DesignFont& font) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
}

SIZE TextExtent(HWND window, const DesignFont& font, const wchar_t* text) {
    SIZE size{0, 0};
    const WindowDc dc(window);
    if (!dc) return size;
    HGDIOBJ old = SelectObject(dc.get(), font.handle());
    GetTextExtentPoint32W(dc.get(), text, static_cast<int>(std::wcslen(text)), &size);
    SelectObject(dc.get(), old);
    return size;
}

}  // namespace nixer
