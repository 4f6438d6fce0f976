/*
 * Shows the About dialog from a design table and passes its events to AboutDialog, which holds the
 * logic and answers through the private AboutView methods. The controls, their fonts and their
 * places come from Form; layout() rebuilds what depends on the density, and onMessage() turns
 * clicks into handler calls or the end of the dialog. Handlers go through runHandler(), so that
 * the run deals with their errors in one place. The label methods need the child windows and the
 * fonts of an earlier layout().
 */
#include "AboutUnit.h"

#include <algorithm>

#include "Accessibility.h"
#include "Dpi.h"
#include "WideConversion.h"
#include "WindowText.h"

namespace nixer {

namespace {

const Design::Window& Form = Design::AboutWindow;

RECT ToRect(const Design::Rect& r) {
    return RECT{r.left, r.top, r.right(), r.bottom()};
}

// A child's rectangle in its parent's client area.
RECT WindowRectIn(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

TAboutForm::TAboutForm(NixerRun& run, HWND owner)
    : ModalDialog(Form), m_run(run), m_logic(*this, &run.countdown(), run.opener()) {
    // The handler may call back into the view, whose methods reach for child windows, so the
    // window has to be created first.
    create(owner);
    runHandler(&AboutDialog::FormCreate);
}

void TAboutForm::initDialog() {
    m_tips.create(handle());
    for (const Design::Control& c : Form.controls) {
        if (!c.hint.empty()) m_tips.add(control(c.name), std::string(Tr(c.hint)));
    }
}

bool TAboutForm::isLink(HWND window) const {
    for (const Design::Control& c : Form.controls) {
        if (c.link && control(c.name) == window) return true;
    }
    return false;
}

// Needs a layout() to have filled m_fonts, as front() of an empty vector is undefined. The
// fallback is the form's own font, which layout() adds first.
const DesignFont& TAboutForm::fontOf(const Design::Control& c) const {
    for (const auto& [design, font] : m_fonts) {
        if (design == c.font) return font;
    }
    return m_fonts.front().second;
}

void TAboutForm::layout(UINT dpi) {
    std::vector<std::pair<Design::Font, DesignFont>> fonts;
    auto addFont = [&](const Design::Font& font) {
        for (const auto& known : fonts) {
            if (known.first == font) return;
        }
        fonts.emplace_back(font, DesignFont(dpi, font.pixelHeight, font.bold, font.underline));
    };
    addFont(Form.font);
    for (const Design::Control& c : Form.controls) addFont(c.font);
    for (const Design::Control& c : Form.controls) {
        if (HWND window = control(c.name)) {
            // Fonts are handed out only after the list is complete, since adding to the vector can
            // still move its elements.
            for (const auto& [design, font] : fonts) {
                if (design == c.font) SetWindowFont(window, font);
            }
        }
    }
    // The previous fonts are destroyed here, when the controls already hold the new ones. It also
    // has to come before the labels are placed, because placeLabel() measures with m_fonts through
    // fontOf().
    m_fonts = std::move(fonts);
    m_tips.setDpi(dpi);

    // The 32 x 32 image at its natural size for this density, from the top-left of its area.
    const int iconSize = ScaleToDpi(32, dpi);
    OwnedIcon icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_NIXER),
                                                 IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR)));
    // The control is switched to the new icon before m_icon lets go of the previous one, so it is
    // not left drawing with a destroyed handle.
    SendMessageW(ProgramIcon(), STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    m_icon = std::move(icon);

    for (const Design::Control& c : Form.controls) {
        if (c.kind == Design::Kind::Label) {
            placeLabel(c, dpi);
        } else {
            placeControl(c, dpi);
        }
    }
    // Reads the actual window rectangles, so both mail labels must have been placed by the loop
    // above.
    followMailLabel();
    m_tips.followLayout();
}

void TAboutForm::placeLabel(const Design::Control& c, UINT dpi) {
    HWND label = control(c.name);
    const DesignFont& font = fontOf(c);
    const SIZE text = TextExtent(label, font, Utf8ToWide(WindowTextUtf8(label)).c_str());
    RECT rect = ScaleToDpi(ToRect(Form.inClient(c)), dpi);
    // A label that follows its text keeps its left edge and moves only the right one, whether the
    // text is narrower or wider than designed.
    if (c.textWidth) {
        rect.right = rect.left + text.cx;
    } else if (const int extra = text.cx - (rect.right - rect.left); extra > 0) {
        // The design's widths fit its own font; a substitute may set a caption wider, and a
        // label clipped at both ends would hide it.
        rect.left -= (extra + 1) / 2;
        // The halves add up to the whole excess even when it is odd: a text of 105 in a width of
        // 100 has extra = 5, which moves the left edge by 3 and the right by 2.
        rect.right += extra / 2;
    }
    const int height = std::max<int>(rect.bottom - rect.top, text.cy);
    SetWindowPos(label, nullptr, rect.left, rect.top, rect.right - rect.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TAboutForm::followMailLabel() const {
    RECT mail = WindowRectIn(handle(), MailLabel());
    RECT address = WindowRectIn(handle(), MailAddressLabel());
    const int left = Accessibility::FollowingLeft(address.left, mail.right);
    SetWindowPos(MailAddressLabel(), nullptr, left, address.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TAboutForm::paintPanel(HDC dc) const {
    // Panel1 is painted, not made a window.
    const Design::Control& panel = Form.at("Panel1");
    RECT rect = ScaleToDpi(ToRect(panel.rect), dpi());
    // Each pass draws an edge one pixel thick and steps one pixel inwards, so a scaled bevel of 4
    // becomes four nested rings.
    for (int ring = 0; ring < ScaleToDpi(panel.bevel, dpi()); ++ring) {
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rect, -1, -1);
    }
}

// Returning false leaves the message to the default handling; for a message dealt with here,
// `result` is what the dialog procedure returns.
bool TAboutForm::onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            // OK is both the default and the cancel button: Enter, Esc, Space and a click give OK.
            if (DesignCommand(Form, id) == ControlId(Form, "OKButton")) {
                endModal(ModalResultOk);
            } else if (id == ControlId(Form, "URLAddressLabel") && code == STN_CLICKED) {
                runHandler(&AboutDialog::URLAddressLabelClick);
            } else if (id == ControlId(Form, "MailAddressLabel") && code == STN_CLICKED) {
                runHandler(&AboutDialog::MailAddressLabelClick);
            } else {
                return false;
            }
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC: {
            const Design::Control* coloured = nullptr;
            for (const Design::Control& c : Form.controls) {
                if (c.font.colour && control(c.name) == reinterpret_cast<HWND>(lParam)) coloured = &c;
            }
            if (!coloured) return false;
            const Design::Colour& colour = *coloured->font.colour;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            // For this message a dialog procedure returns the brush itself, not TRUE. The system
            // owns this brush, so nobody has to delete it.
            result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        case WM_SETCURSOR:
            if (!isLink(reinterpret_cast<HWND>(wParam))) return false;
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // The real answer to WM_SETCURSOR goes through DWLP_MSGRESULT; TRUE there stops the
            // default processing from putting the arrow back over the hand.
            SetWindowLongPtrW(handle(), DWLP_MSGRESULT, TRUE);
            result = TRUE;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(handle(), &paint);
            paintPanel(dc);
            EndPaint(handle(), &paint);
            result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

void TAboutForm::beforeShow() {
    runHandler(&AboutDialog::FormShow);
}

void TAboutForm::afterShow() {
    // Carries out a request that focusOkButton() had to put off, once; clearing the flag keeps a
    // later show from repeating it.
    if (m_focusOkOnShow) focusControl(OKButton());
    m_focusOkOnShow = false;
}

void TAboutForm::closing() {
    runHandler(&AboutDialog::FormClose);
}

void TAboutForm::runHandler(void (AboutDialog::*handler)()) {
    m_run.handle([this, handler] { (m_logic.*handler)(); });
}

void TAboutForm::setVersionText(const std::string& text) {
    // The text goes in first, because placeLabel() reads it back from the window to measure it.
    SetWindowTextUtf8(Version(), text);
    placeLabel(Form.at("Version"), dpi());
}

void TAboutForm::setCopyrightText(const std::string& text) {
    SetWindowTextUtf8(Copyright(), text);
    placeLabel(Form.at("Copyright"), dpi());
}

void TAboutForm::focusOkButton() {
    // Before the dialog is on screen the focus can only be given once it is shown.
    if (IsWindowVisible(handle())) {
        focusControl(OKButton());
    } else {
        m_focusOkOnShow = true;
    }
}

}  // namespace nixer
