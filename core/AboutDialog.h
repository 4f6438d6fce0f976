#pragma once

#include "AboutView.h"
#include "AddressOpener.h"
#include "NixerView.h"

namespace nixer {

// The About dialog's handlers. Its links show and open the build's home page and mail address.
class AboutDialog {
public:
    // mainWindow is the window whose countdown a showing stops; null where there is none.
    AboutDialog(AboutView& view, NixerView* mainWindow, AddressOpener& opener);

    // Once, at start: the version and copyright texts.
    void FormCreate();
    // Each showing: the focus to OK, and the automatic exit off for the rest of the run.
    void FormShow();
    void URLAddressLabelClick();
    void MailAddressLabelClick();
    // Closing only hides the dialog.
    void FormClose() {}

private:
    void open(const std::string& address);

    AboutView& m_view;
    NixerView* m_mainWindow;
    AddressOpener& m_opener;
};

}  // namespace nixer
