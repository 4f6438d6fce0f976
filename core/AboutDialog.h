#pragma once

#include "AboutView.h"
#include "AddressOpener.h"
#include "Countdown.h"

namespace nixer {

// The About dialog's handlers. Its links show and open the build's home page and mail address.
class AboutDialog {
public:
    // countdown is the run's automatic exit, which a showing stops; null where there is none.
    AboutDialog(AboutView& view, ExitCountdown* countdown, AddressOpener& opener);

    // Once, at start: the version and copyright texts.
    void FormCreate();
    // Each showing: the focus to OK, and the automatic exit off for the rest of the run.
    void FormShow();
    // The home page, handed to the desktop.
    void URLAddressLabelClick();
    // A new mail to the author, handed to the desktop.
    void MailAddressLabelClick();
    // Closing only hides the dialog.
    void FormClose() {}

private:
    void open(const std::string& address);

    AboutView& m_view;
    ExitCountdown* m_countdown;
    AddressOpener& m_opener;
};

}  // namespace nixer
