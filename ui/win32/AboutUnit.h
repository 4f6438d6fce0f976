#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "AboutDialog.h"
#include "AboutView.h"
#include "DesignFont.h"
#include "ModalDialog.h"
#include "NixerRun.h"
#include "ResourceIds.h"
#include "ToolTips.h"
#include "Win32Handles.h"

namespace nixer {

// The About dialog: the program's name, version, copyright, description and the maker's home
// page and mail address as links. Showing it switches the automatic exit off for the run.
// OK, Enter, Esc and Space end it with ModalResultOk; the close box and Alt+F4 with
// ModalResultCancel.
class TAboutForm : public ModalDialog, private AboutView {
public:
    TAboutForm(NixerRun& run, HWND owner);

    // Components, named as the rest of the program knows them.
    HWND OKButton() const { return control("OKButton"); }
    HWND ProgramIcon() const { return control("ProgramIcon"); }
    HWND ProductName() const { return control("ProductName"); }
    HWND Version() const { return control("Version"); }
    HWND Copyright() const { return control("Copyright"); }
    HWND AboutLabel() const { return control("AboutLabel"); }
    HWND MailLabel() const { return control("MailLabel"); }
    HWND MailAddressLabel() const { return control("MailAddressLabel"); }
    HWND URLAddressLabel() const { return control("URLAddressLabel"); }

private:
    // Runs one of the logic's handlers under the run's rule for errors.
    void runHandler(void (AboutDialog::*handler)());

    void initDialog() override;
    void layout(UINT dpi) override;
    void beforeShow() override;
    void afterShow() override;
    void closing() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    void setVersionText(const std::string& text) override;
    void setCopyrightText(const std::string& text) override;
    void focusOkButton() override;

    bool isLink(HWND window) const;
    // A label as designed: its width following its text, or centred and widened about its
    // centre when its text would not fit.
    void placeLabel(const Design::Control& label, UINT dpi);
    // The mail address starts where the label before it ends, when a font sets that wider than
    // designed.
    void followMailLabel() const;
    const DesignFont& fontOf(const Design::Control& control) const;
    void paintPanel(HDC dc) const;

    NixerRun& m_run;
    AboutDialog m_logic;
    // The fonts the labels are designed in at the current density, one per distinct design font.
    std::vector<std::pair<Design::Font, DesignFont>> m_fonts;
    OwnedIcon m_icon;
    ToolTips m_tips;
    bool m_focusOkOnShow = false;
};

}  // namespace nixer
