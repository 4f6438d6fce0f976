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
    m_view.SetEditText(IntToText(m_exitTime));
    SetCheckBox(m_exitTime != 0);
    AutoCloseCheckBoxClick();
}

void SettingDialog::AutoCloseCheckBoxClick() {
    m_view.SetEditEnabled(m_view.Checked());
    if (!m_view.EditEnabled()) return;
    // A checked box with 0 would mean "off"; turning it on offers the shortest delay instead.
    if (ConvertEditText() == 0) m_view.SetEditText("1");
}

void SettingDialog::OkButtonClick() {
    // Assigned before the write on purpose: a refused write leaves the new value in memory,
    // and the main window writes it again when it closes.
    m_exitTime = m_view.Checked() ? ConvertEditText() : 0;
    SettingsFile(m_files, m_settingsPath)
        .WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, m_exitTime);
    m_view.Close();
}

void SettingDialog::CancelButtonClick() {
    m_view.Close();
}

void SettingDialog::SetCheckBox(bool checked) {
    if (m_view.Checked() == checked) return;
    m_view.SetChecked(checked);
    AutoCloseCheckBoxClick();
}

std::int32_t SettingDialog::ConvertEditText() const {
    const std::string text = m_view.EditText();
    const std::optional<std::int32_t> value = TextToInt(text);
    if (!value) throw InvalidIntegerError(text);
    return *value;
}

}  // namespace nixer
