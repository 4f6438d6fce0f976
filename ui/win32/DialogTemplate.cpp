/*
 * Builds the words of a DLGTEMPLATEEX from a window's design: a header with the frame styles,
 * caption and font, then one item for each control that is not a panel, in the order of
 * window.controls. ClassOf picks an item's window class and styles, and Writer appends the fields
 * as 16-bit words. The dialog manager reads the fields by position, so the order of the writes is
 * the format itself: one word too many or too few shifts everything after it.
 */
#include "DialogTemplate.h"

#include "CommonControls.h"
#include "DesignFont.h"
#include "WideConversion.h"

namespace nixer {

namespace {

struct Win32Class {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

Win32Class ClassOf(const Design::Window& window, const Design::Control& control) {
    // Only the sign of tabOrder counts here: a negative one takes the control out of the Tab
    // sequence. The sequence itself follows the order in which the items are written.
    const DWORD tabStop = control.tabOrder >= 0 ? WS_TABSTOP : 0;
    switch (control.kind) {
        case Design::Kind::Memo:
            return {L"EDIT",
                    ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN |
                        ES_NOHIDESEL | WS_BORDER | tabStop,
                    WS_EX_CLIENTEDGE};
        case Design::Kind::Button:
            return {L"BUTTON",
                    (window.defaultButton == control.name ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | tabStop, 0};
        // The two CCS_ flags stop the bar from sizing and placing itself along the parent's edge,
        // so it stays where the layout puts it.
        case Design::Kind::StatusBar:
            return {STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0};
        case Design::Kind::CheckBox:
            return {L"BUTTON", BS_AUTOCHECKBOX | tabStop, 0};
        case Design::Kind::Edit:
            return {L"EDIT", ES_AUTOHSCROLL | WS_BORDER | tabStop, 0};
        case Design::Kind::UpDown:
            // Without UDS_AUTOBUDDY the control has no buddy edit until it is sent UDM_SETBUDDY.
            return {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0};
        case Design::Kind::Image:
            return {L"STATIC", SS_ICON | SS_REALSIZEIMAGE, 0};
        case Design::Kind::Label:
        case Design::Kind::Panel:
            break;
    }
    // A label's text is shown as it stands; a link tells its parent of clicks and is reached by Tab.
    const DWORD align = control.align == Design::Align::Centre ? SS_CENTER : SS_LEFT;
    return {L"STATIC", align | SS_NOPREFIX | (control.link ? SS_NOTIFY : 0) | tabStop, 0};
}

// Dialog units of the design font are about two thirds of its pixels; close is enough, as the
// windows place everything again in pixels.
short Units(int pixels) {
    // Adding 1 before dividing by 3 rounds to the nearest: 10 pixels give 21 / 3 = 7 units, 11
    // give 23 / 3 = 7.
    return static_cast<short>((pixels * 2 + 1) / 3);
}

class Writer {
public:
    void word(WORD value) { m_words.push_back(value); }
    // Low word first, as a DWORD lies in memory on Windows.
    void dword(DWORD value) {
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(std::string_view utf8) {
        for (wchar_t c : Utf8ToWide(std::string(utf8))) word(static_cast<WORD>(c));
        word(0);
    }
    void text(const wchar_t* wide) {
        for (; *wide; ++wide) word(static_cast<WORD>(*wide));
        word(0);
    }
    // Each item starts on a DWORD boundary.
    void align() {
        // Counted from the template's first word: after 37 words one zero is added, after 38 none.
        if (m_words.size() % 2) word(0);
    }
    void rect(const Design::Rect& r) {
        for (int v : {r.left, r.top, r.width, r.height}) word(static_cast<WORD>(Units(v)));
    }
    std::vector<WORD> take() { return std::move(m_words); }

private:
    std::vector<WORD> m_words;
};

}  // namespace

std::vector<WORD> DialogTemplate(const Design::Window& window) {
    // DS_SETFONT announces the size, weight, italic, character set and face written after the
    // caption; without it they would be read as the first item.
    DWORD style = WS_CAPTION | DS_SETFONT;
    DWORD exStyle = 0;
    if (window.frame == Design::Frame::Sizeable) {
        style |= WS_OVERLAPPED | WS_THICKFRAME | WS_CLIPCHILDREN;
        exStyle |= WS_EX_APPWINDOW;
    } else {
        style |= WS_POPUP | DS_MODALFRAME;
    }
    if (window.systemMenu) style |= WS_SYSMENU;

    // Must equal the number of items written below, so both loops leave out panels by the same
    // test.
    WORD count = 0;
    for (const Design::Control& control : window.controls) {
        if (control.kind != Design::Kind::Panel) ++count;
    }

    Writer out;
    out.word(1);       // dlgVer
    out.word(0xFFFF);  // signature: the extended template
    out.dword(0);      // helpID
    out.dword(exStyle);
    out.dword(style);
    out.word(count);
    out.rect(window.client);
    out.word(0);  // no menu
    out.word(0);  // the dialog class
    out.text(window.caption);
    // The design font in points at 96 dpi.
    out.word(static_cast<WORD>(window.font.pixelHeight * 72 / Design::DesignDpi));
    out.word(window.font.bold ? FW_BOLD : FW_NORMAL);
    out.word(MAKEWORD(FALSE, DesignCharset()));  // italic, character set
    out.text(Design::FontFamily);

    for (const Design::Control& control : window.controls) {
        if (control.kind == Design::Kind::Panel) continue;
        const Win32Class cls = ClassOf(window, control);
        out.align();
        out.dword(0);  // helpID
        out.dword(cls.exStyle);
        out.dword(WS_CHILD | WS_VISIBLE | cls.style);
        out.rect(window.inClient(control));
        out.dword(static_cast<DWORD>(ControlId(window, control.name)));
        out.text(cls.name);
        out.text(control.caption);
        out.word(0);  // no creation data
    }
    return out.take();
}

}  // namespace nixer
