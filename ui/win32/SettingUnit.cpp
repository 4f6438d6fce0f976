#include "SettingUnit.h"

#include "CommonControls.h"
#include "WindowText.h"

namespace nixer {

TSettingForm::TSettingForm(NixerRun& run, HWND owner)
    : ModalDialog(Design::SettingWindow),
      m_run(run),
      m_logic(*this, run.exitTime(), run.settings(), run.settingsPath()) {
    create(owner);
}

void TSettingForm::initDialog() {
    SendMessageW(AutoCloseTimeEdit(), EM_SETLIMITTEXT, 0, 0);  // any text, any length
    SendMessageW(AutoCloseCheckBox(), BM_SETCHECK, BST_UNCHECKED, 0);

    const Design::Control& arrows = design().at("AutoCloseUpDown");
    HWND upDown = AutoCloseUpDown();
    SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control(arrows.buddy)), 0);
    SendMessageW(upDown, UDM_SETRANGE32, arrows.range.minimum, arrows.range.maximum);
    SendMessageW(upDown, UDM_SETPOS32, 0, arrows.range.minimum);
    // One step of 1 however long an arrow is held: no acceleration.
    UDACCEL step{0, 1};
    SendMessageW(upDown, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));

    m_tips.create(handle());
    for (const Design::Control& c : design().controls) {
        if (!c.hint.empty()) m_tips.add(control(c.name), std::string(Tr(c.hint)));
    }
}

void TSettingForm::layout(UINT dpi) {
    DesignFont font(dpi);
    for (HWND child = GetWindow(handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SetWindowFont(child, font);
    }
    m_font = std::move(font);
    m_tips.setDpi(dpi);

    // The arrows stand against the edit's right edge, as the design has them.
    for (const Design::Control& c : design().controls) placeControl(c, dpi);
    m_tips.followLayout();
}

void TSettingForm::beforeShow() {
    runHandler(&SettingDialog::FormShow);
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
    // Enter away from a button and Esc press what the design says: here, nothing.
    const int id = DesignCommand(design(), LOWORD(wParam));
    const bool clicked = HIWORD(wParam) == BN_CLICKED || id != LOWORD(wParam);
    if (id == ControlId(design(), "AutoCloseCheckBox")) {
        if (clicked) runHandler(&SettingDialog::AutoCloseCheckBoxClick);
    } else if (id == ControlId(design(), "OkButton")) {
        if (clicked) runHandler(&SettingDialog::OkButtonClick);
    } else if (id == ControlId(design(), "CancelButton")) {
        if (clicked) runHandler(&SettingDialog::CancelButtonClick);
    } else if (id != 0) {
        result = FALSE;
        return false;
    }
    return true;
}

void TSettingForm::runHandler(void (SettingDialog::*handler)()) {
    m_run.handle([this, handler] { (m_logic.*handler)(); });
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
