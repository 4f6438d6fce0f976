#include "DesignFont.h"

#include <cwchar>
#include <string>

#include "Dpi.h"
#include "WideConversion.h"
#include "Win32Catalogue.h"

namespace nixer {

// The font mapper weighs the character set above the face's name: asked in the Japanese set, the
// face is served only where a Japanese font stands in for it, while English in its own set gets
// a font for its letters on every Windows (the design face itself where it is installed, as it
// covers that set too).
BYTE DesignCharset() {
    static const BYTE charset = [] {
        const std::wstring language = Utf8ToWide(UserLanguage());
        DWORD codePage = 0;
        if (!GetLocaleInfoEx(language.c_str(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t)))
            return static_cast<BYTE>(DEFAULT_CHARSET);
        CHARSETINFO info{};
        if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<ULONG_PTR>(codePage)), &info,
                                  TCI_SRCCODEPAGE))
            return static_cast<BYTE>(DEFAULT_CHARSET);
        return static_cast<BYTE>(info.ciCharset);
    }();
    return charset;
}

DesignFont::DesignFont(UINT dpi, int designPixelHeight, bool bold, bool underline) {
    // A negative height asks for the character height, as the design's font height -12 means.
    m_font.reset(CreateFontW(-ScaleToDpi(designPixelHeight, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                             underline ? TRUE : FALSE, FALSE, DesignCharset(), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             L"ＭＳ Ｐゴシック"));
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
