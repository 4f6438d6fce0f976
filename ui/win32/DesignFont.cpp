#include "DesignFont.h"

#include <cwchar>
#include <utility>

#include "Dpi.h"

namespace nixer {

DesignFont::DesignFont(UINT dpi, int designPixelHeight, bool bold, bool underline) {
    // A negative height asks for the character height, as the design's font height -12 means.
    m_font =
        CreateFontW(-ScaleToDpi(designPixelHeight, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                    underline ? TRUE : FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
}

DesignFont::~DesignFont() {
    if (m_font) DeleteObject(m_font);
}

DesignFont::DesignFont(DesignFont&& other) noexcept : m_font(std::exchange(other.m_font, nullptr)) {}

DesignFont& DesignFont::operator=(DesignFont&& other) noexcept {
    if (this != &other) {
        if (m_font) DeleteObject(m_font);
        m_font = std::exchange(other.m_font, nullptr);
    }
    return *this;
}

void SetWindowFont(HWND window, const DesignFont& font) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
}

SIZE TextExtent(HWND window, const DesignFont& font, const wchar_t* text) {
    SIZE size{0, 0};
    HDC dc = GetDC(window);
    if (!dc) return size;
    HGDIOBJ old = SelectObject(dc, font.handle());
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

}  // namespace nixer
