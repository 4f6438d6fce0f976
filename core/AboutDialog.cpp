#include "AboutDialog.h"

#include <string>

#include "BuildTexts.h"
#include "ConstDef.h"

namespace nixer {

AboutDialog::AboutDialog(AboutView& view, ExitCountdown* countdown, AddressOpener& opener)
    : m_view(view), m_countdown(countdown), m_opener(opener) {}

void AboutDialog::FormCreate() {
    m_view.setVersionText(std::string(ConstDef::AboutVersionCaption));
    m_view.setCopyrightText(BuildTexts::Copyright);
}

void AboutDialog::FormShow() {
    m_view.focusOkButton();
    // Nothing arms the countdown again, so the program now ends only when the user closes it.
    if (m_countdown) m_countdown->stop();
}

void AboutDialog::URLAddressLabelClick() {
    open(BuildTexts::HomePageAddress);
}

void AboutDialog::MailAddressLabelClick() {
    open(std::string("mailto:") + BuildTexts::MailAddress);
}

void AboutDialog::open(const std::string& address) {
    // Handing an address over has no outcome the dialog reports, not even a failure.
    try {
        m_opener.open(address);
    } catch (...) {
    }
}

}  // namespace nixer
