#include "SettingDialog.h"

#include <utility>

#include "ConstDef.h"
#include "IntConv.h"
#include "InvalidIntegerError.h"
#include "SettingsFile.h"

namespace nixer {

SettingDialog::SettingDialog(SettingView& view, std::int32_t& exitTime, FileStore& files,
                             std::string settingsPath)
    : m_view(view), m_exitTime(exitTime), m_files(files), m_settingsPath(std::move(settingsPath)) {}

void SettingDialog::FormShow() {
    // The text goes in before the box, so a refresh run by the box's change sees the current
    // value and never text left by a cancelled visit.
    m_view.setEditText(IntToText(m_exitTime));
    setCheckBox(m_exitTime != 0);
    AutoCloseCheckBoxClick();
}

void SettingDialog::AutoCloseCheckBoxClick() {
    m_view.setEditEnabled(m_view.checked());
    if (!m_view.editEnabled()) return;
    // A checked box with 0 would mean "off"; turning it on offers the shortest delay instead.
    if (convertEditText() == 0) m_view.setEditText("1");
}

void SettingDialog::OkButtonClick() {
    // Assigned before the write on purpose: a refused write leaves the new value in memory,
    // and the main window writes it again when it closes.
    m_exitTime = m_view.checked() ? convertEditText() : 0;
    SettingsFile(m_files, m_settingsPath)
        .WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, m_exitTime);
    m_view.closeDialog();
}

void SettingDialog::CancelButtonClick() {
    m_view.closeDialog();
}

void SettingDialog::setCheckBox(bool checked) {
    if (m_view.checked() == checked) return;
    m_view.setChecked(checked);
    AutoCloseCheckBoxClick();
}

std::int32_t SettingDialog::convertEditText() const {
    const std::string text = m_view.editText();
    const std::optional<std::int32_t> value = TextToInt(text);
    if (!value) throw InvalidIntegerError(text);
    return *value;
}

}  // namespace nixer
