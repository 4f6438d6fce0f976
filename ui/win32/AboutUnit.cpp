#include "AboutUnit.h"

#include <algorithm>

#include "BuildTexts.h"
#include "Dpi.h"
#include "ErrorBox.h"
#include "NixerUnit.h"
#include "WideConversion.h"
#include "WindowText.h"

namespace nixer {

TAboutForm* AboutForm = nullptr;

namespace {

constexpr SIZE DesignClientSize{273, 193};
// Panel1's frame, 257 x 145 at 8, 8; the labels inside it are placed relative to its corner.
constexpr RECT PanelRect{8, 8, 265, 153};
constexpr int PanelBevelWidth = 2;
constexpr int LabelHeight = 12;

RECT InPanel(int left, int top, int width, int height) {
    return RECT{PanelRect.left + left, PanelRect.top + top, PanelRect.left + left + width,
                PanelRect.top + top + height};
}

const RECT VersionRect = InPanel(158, 27, 73, 13);
const RECT CopyrightRect = InPanel(8, 58, 241, 12);

}  // namespace

TAboutForm::TAboutForm(NixerServices& services, HWND owner)
    : ModalDialog(DesignClientSize), m_logic(*this, NixerForm, services.opener) {
    AboutForm = this;
    create(IDD_ABOUTFORM, owner);
    FormCreate();
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::initDialog() {
    SetWindowTextUtf8(AboutLabel(), BuildTexts::Description);
    SetWindowTextUtf8(URLAddressLabel(), BuildTexts::HomePageAddress);
    SetWindowTextUtf8(MailAddressLabel(), BuildTexts::MailAddress);
    m_tips.create(handle());
    m_tips.add(URLAddressLabel(), "ﾎｰﾑﾍﾟｰｼﾞへｼﾞｬﾝﾌﾟする");
    m_tips.add(MailAddressLabel(), "ﾒｰﾙを送信する");
}

void TAboutForm::layout(UINT dpi) {
    DesignFont font(dpi);
    DesignFont productNameFont(dpi, 21, true);
    DesignFont versionFont(dpi, 13);
    DesignFont linkFont(dpi, 12, false, true);
    for (HWND child = GetWindow(handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SetWindowFont(child, font);
    }
    SetWindowFont(ProductName(), productNameFont);
    SetWindowFont(Version(), versionFont);
    SetWindowFont(URLAddressLabel(), linkFont);
    SetWindowFont(MailAddressLabel(), linkFont);
    m_font = std::move(font);
    m_productNameFont = std::move(productNameFont);
    m_versionFont = std::move(versionFont);
    m_linkFont = std::move(linkFont);
    m_tips.setDpi(dpi);

    // The 32 x 32 image at its natural size for this density, from the top-left of its area.
    const int iconSize = ScaleToDpi(32, dpi);
    OwnedIcon icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_NIXER),
                                                 IMAGE_ICON, iconSize, iconSize, LR_DEFAULTCOLOR)));
    SendMessageW(ProgramIcon(), STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    m_icon = std::move(icon);
    placeControl(IDC_PROGRAMICON, InPanel(36, 14, 33, 33), dpi);

    placeCentred(IDC_PRODUCTNAME, InPanel(84, 20, 73, 20), m_productNameFont, dpi);
    placeCentred(IDC_VERSION, VersionRect, m_versionFont, dpi);
    placeCentred(IDC_COPYRIGHT, CopyrightRect, m_font, dpi);
    placeCentred(IDC_ABOUTLABEL, InPanel(16, 80, 225, 12), m_font, dpi);
    placeTextWide(IDC_URLADDRESSLABEL, PanelRect.left + 36, PanelRect.top + 100, m_linkFont, dpi);
    placeTextWide(IDC_MAILLABEL, PanelRect.left + 56, PanelRect.top + 120, m_font, dpi);
    placeTextWide(IDC_MAILADDRESSLABEL, PanelRect.left + 88, PanelRect.top + 120, m_linkFont, dpi);
    placeControl(IDOK, {105, 162, 169, 187}, dpi);
    m_tips.followLayout();
}

void TAboutForm::placeTextWide(int id, int left, int top, const DesignFont& font, UINT dpi) {
    HWND label = control(id);
    const SIZE text = TextExtent(label, font, Utf8ToWide(WindowTextUtf8(label)).c_str());
    SetWindowPos(label, nullptr, ScaleToDpi(left, dpi), ScaleToDpi(top, dpi), text.cx,
                 std::max<int>(ScaleToDpi(LabelHeight, dpi), text.cy), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TAboutForm::placeCentred(int id, const RECT& designRect, const DesignFont& font, UINT dpi) {
    HWND label = control(id);
    RECT rect = ScaleToDpi(designRect, dpi);
    // The design's widths fit its own font; a substitute may set a caption wider, and a label
    // clipped at both ends would hide it.
    const SIZE text = TextExtent(label, font, Utf8ToWide(WindowTextUtf8(label)).c_str());
    const int extra = text.cx - (rect.right - rect.left);
    if (extra > 0) {
        rect.left -= (extra + 1) / 2;
        rect.right += extra / 2;
    }
    const int height = std::max<int>(rect.bottom - rect.top, text.cy);
    SetWindowPos(label, nullptr, rect.left, rect.top, rect.right - rect.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TAboutForm::paintPanel(HDC dc) const {
    // A lowered bevel two design pixels wide.
    RECT rect = ScaleToDpi(PanelRect, dpi());
    for (int ring = 0; ring < ScaleToDpi(PanelBevelWidth, dpi()); ++ring) {
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rect, -1, -1);
    }
}

bool TAboutForm::onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            // OK is both the default and the cancel button: Enter, Esc, Space and a click give OK.
            if (id == IDOK || id == IDCANCEL) {
                endModal(ModalResultOk);
            } else if (id == IDC_URLADDRESSLABEL && code == STN_CLICKED) {
                URLAddressLabelClick();
            } else if (id == IDC_MAILADDRESSLABEL && code == STN_CLICKED) {
                MailAddressLabelClick();
            } else {
                return false;
            }
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC: {
            if (!isLink(reinterpret_cast<HWND>(lParam))) return false;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(0, 0, 255));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            result = reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        case WM_SETCURSOR:
            if (!isLink(reinterpret_cast<HWND>(wParam))) return false;
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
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
    FormShow();
}

void TAboutForm::afterShow() {
    if (m_focusOkOnShow) focusControl(OKButton());
    m_focusOkOnShow = false;
}

void TAboutForm::closing() {
    FormClose();
}

void TAboutForm::FormCreate() {
    RunHandler([this] { m_logic.FormCreate(); });
}

void TAboutForm::FormShow() {
    RunHandler([this] { m_logic.FormShow(); });
}

void TAboutForm::URLAddressLabelClick() {
    RunHandler([this] { m_logic.URLAddressLabelClick(); });
}

void TAboutForm::MailAddressLabelClick() {
    RunHandler([this] { m_logic.MailAddressLabelClick(); });
}

void TAboutForm::FormClose() {
    RunHandler([this] { m_logic.FormClose(); });
}

void TAboutForm::setVersionText(const std::string& text) {
    SetWindowTextUtf8(Version(), text);
    placeCentred(IDC_VERSION, VersionRect, m_versionFont, dpi());
}

void TAboutForm::setCopyrightText(const std::string& text) {
    SetWindowTextUtf8(Copyright(), text);
    placeCentred(IDC_COPYRIGHT, CopyrightRect, m_font, dpi());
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
