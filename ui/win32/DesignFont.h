#pragma once

#include <windows.h>

#include "Win32Handles.h"

namespace nixer {

// The font every window is designed in, "ＭＳ Ｐゴシック", asked in the character set of the
// language the windows speak (Shift-JIS for Japanese, as designed), at a pixel height of the
// 96-dpi design scaled to the window's density. Owns its GDI font.
class DesignFont {
public:
    DesignFont() = default;
    DesignFont(UINT dpi, int designPixelHeight = 12, bool bold = false, bool underline = false);

    HFONT handle() const { return m_font.get(); }

private:
    OwnedFont m_font;
};

// The character set of the language the windows speak, from its code page: SHIFTJIS_CHARSET for
// Japanese, ANSI_CHARSET for English.
BYTE DesignCharset();

// Gives the font to the window without redrawing it; callers lay out and redraw afterwards.
void SetWindowFont(HWND window, const DesignFont& font);

// The width and height of `text` drawn in `font`, in pixels.
SIZE TextExtent(HWND window, const DesignFont& font, const wchar_t* text);

}  // namespace nixer
