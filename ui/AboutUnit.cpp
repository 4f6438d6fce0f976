/*
 * Titles a Qt dialog and keeps the services by reference; they must outlive it.
 */
#include "AboutUnit.h"

namespace nixer {

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(NixerServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
}

}  // namespace nixer
