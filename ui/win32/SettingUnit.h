#pragma once

#include <windows.h>

#include "DesignFont.h"
#include "ModalDialog.h"
#include "NixerRun.h"
#include "SettingDialog.h"
#include "SettingView.h"
#include "ToolTips.h"

namespace nixer {

// The settings dialog: switches the automatic exit on or off and sets its delay in seconds.
// Shown modally by the main window; between showings it is only hidden. Esc does nothing, and
// Enter presses a button only while that button has the focus.
class TSettingForm : public ModalDialog, private SettingView {
public:
    TSettingForm(NixerRun& run, HWND owner);

    // Components, named as the rest of the program knows them.
    HWND AutoCloseCheckBox() const { return control("AutoCloseCheckBox"); }
    HWND AutoCloseTimeEdit() const { return control("AutoCloseTimeEdit"); }
    HWND AutoCloseTimeLabel() const { return control("AutoCloseTimeLabel"); }
    HWND AutoCloseUpDown() const { return control("AutoCloseUpDown"); }
    HWND OkButton() const { return control("OkButton"); }
    HWND CancelButton() const { return control("CancelButton"); }

private:
    // Runs one of the logic's handlers under the run's rule for errors.
    void runHandler(void (SettingDialog::*handler)());

    void initDialog() override;
    void layout(UINT dpi) override;
    void beforeShow() override;
    void afterShow() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    bool checked() const override;
    void setChecked(bool checked) override;
    std::string editText() const override;
    void setEditText(std::string_view text) override;
    bool editEnabled() const override;
    void setEditEnabled(bool enabled) override;
    void closeDialog() override;

    NixerRun& m_run;
    SettingDialog m_logic;
    DesignFont m_font;
    ToolTips m_tips;
};

}  // namespace nixer
