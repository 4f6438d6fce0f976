#include "SettingUnit.h"

#include "Accessibility.h"
#include "CommonControls.h"
#include "ErrorBox.h"
#include "NixerUnit.h"
#include "WindowText.h"

namespace nixer {

TSettingForm* SettingForm = nullptr;

namespace {

constexpr SIZE DesignClientSize{225, 99};

}  // namespace

TSettingForm::TSettingForm(NixerServices& services, HWND owner)
    : ModalDialog(DesignClientSize), m_logic(*this, ExitTime, services.files, services.settingsPath) {
    SettingForm = this;
    create(IDD_SETTINGFORM, owner);
}

TSettingForm::~TSettingForm() {
    if (SettingForm == this) SettingForm = nullptr;
}

void TSettingForm::initDialog() {
    SendMessageW(AutoCloseTimeEdit(), EM_SETLIMITTEXT, 0, 0);  // any text, any length
    SetWindowTextW(AutoCloseTimeEdit(), L"0");
    SendMessageW(AutoCloseCheckBox(), BM_SETCHECK, BST_UNCHECKED, 0);

    HWND upDown = AutoCloseUpDown();
    SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(AutoCloseTimeEdit()), 0);
    SendMessageW(upDown, UDM_SETRANGE32, Accessibility::DelayMinimum, Accessibility::DelayMaximum);
    SendMessageW(upDown, UDM_SETPOS32, 0, 0);
    // One step of 1 however long an arrow is held: no acceleration.
    UDACCEL step{0, 1};
    SendMessageW(upDown, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));

    m_tips.create(handle());
    m_tips.add(AutoCloseCheckBox(), "チェックすると、起動後、自動的にNixerが終了します。");
    m_tips.add(AutoCloseTimeEdit(),
               "自動終了するまでの時間を秒の単位で設定します。\r\n"
               "0秒を設定すると、自動終了は無効となります。");
}

void TSettingForm::layout(UINT dpi) {
    DesignFont font(dpi);
    for (HWND child = GetWindow(handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SetWindowFont(child, font);
    }
    m_font = std::move(font);
    m_tips.setDpi(dpi);

    placeControl(IDC_AUTOCLOSETIMELABEL, {16, 36, 144, 48}, dpi);
    placeControl(IDC_AUTOCLOSECHECKBOX, {16, 8, 177, 25}, dpi);
    // The arrows stand against the edit's right edge, as their buddy alignment asks.
    placeControl(IDC_AUTOCLOSETIMEEDIT, {160, 32, 193, 52}, dpi);
    placeControl(IDC_AUTOCLOSEUPDOWN, {193, 32, 208, 52}, dpi);
    placeControl(IDC_SETTINGOKBUTTON, {32, 64, 97, 89}, dpi);
    placeControl(IDC_SETTINGCANCELBUTTON, {120, 64, 185, 89}, dpi);
    m_tips.followLayout();
}

void TSettingForm::beforeShow() {
    FormShow();
}

void TSettingForm::afterShow() {
    // Back to the control that last had the focus, unless that is the edit and it has just been
    // disabled; the first showing starts at the check box, first in the tab order.
    HWND last = lastFocus();
    focusControl(last && IsWindowEnabled(last) ? last : AutoCloseCheckBox());
}

bool TSettingForm::onMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    if (message != WM_COMMAND) return false;
    result = TRUE;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
        case IDC_AUTOCLOSECHECKBOX:
            if (code == BN_CLICKED) AutoCloseCheckBoxClick();
            return true;
        case IDC_SETTINGOKBUTTON:
            if (code == BN_CLICKED) OkButtonClick();
            return true;
        case IDC_SETTINGCANCELBUTTON:
            if (code == BN_CLICKED) CancelButtonClick();
            return true;
        case IDOK:
        case IDCANCEL:
            // Enter away from a button and Esc: neither button is the default or the cancel one.
            return true;
        default:
            result = FALSE;
            return false;
    }
}

void TSettingForm::FormShow() {
    RunHandler([this] { m_logic.FormShow(); });
}

void TSettingForm::AutoCloseCheckBoxClick() {
    RunHandler([this] { m_logic.AutoCloseCheckBoxClick(); });
}

void TSettingForm::OkButtonClick() {
    RunHandler([this] { m_logic.OkButtonClick(); });
}

void TSettingForm::CancelButtonClick() {
    RunHandler([this] { m_logic.CancelButtonClick(); });
}

bool TSettingForm::checked() const {
    return SendMessageW(AutoCloseCheckBox(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TSettingForm::setChecked(bool checked) {
    // No notification: the logic runs the refresh itself after a change made from code.
    SendMessageW(AutoCloseCheckBox(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string TSettingForm::editText() const {
    return WindowTextUtf8(AutoCloseTimeEdit());
}

void TSettingForm::setEditText(std::string_view text) {
    SetWindowTextUtf8(AutoCloseTimeEdit(), std::string(text));
}

bool TSettingForm::editEnabled() const {
    return IsWindowEnabled(AutoCloseTimeEdit()) != FALSE;
}

void TSettingForm::setEditEnabled(bool enabled) {
    EnableWindow(AutoCloseTimeEdit(), enabled ? TRUE : FALSE);
}

void TSettingForm::closeDialog() {
    endModal(ModalResultCancel);
}

}  // namespace nixer
