#pragma once

#include <cstdint>
#include <string>

#include "FileStore.h"
#include "SettingView.h"

namespace nixer {

// The settings dialog's handlers over its three values. Each handler may throw
// InvalidIntegerError or SettingsWriteError; whatever it changed before the failing step stays
// changed, as the caller reports the error and goes on.
class SettingDialog {
public:
    // exitTime is the program-wide delay the dialog shows and assigns; the settings file at
    // settingsPath receives it on confirmation.
    SettingDialog(SettingView& view, std::int32_t& exitTime, FileStore& files, std::string settingsPath);

    // Before each showing: the edit takes the delay, then the box its on/off state.
    void FormShow();
    // After each change of the check state, and once more from FormShow.
    void AutoCloseCheckBoxClick();
    // Confirm: assign the delay, write it, close.
    void OkButtonClick();
    // Close with nothing changed.
    void CancelButtonClick();

    // Writes the check state as code does: only an actual change runs AutoCloseCheckBoxClick,
    // before this returns, exactly as a user's click would.
    void setCheckBox(bool checked);

private:
    std::int32_t convertEditText() const;

    SettingView& m_view;
    std::int32_t& m_exitTime;
    FileStore& m_files;
    std::string m_settingsPath;
};

}  // namespace nixer
