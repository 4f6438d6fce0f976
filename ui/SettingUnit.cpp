/*
 * Titles a Qt dialog, holding the caller's services by reference, not by ownership.
 */
#include "SettingUnit.h"

namespace nixer {

TSettingForm* SettingForm = nullptr;

TSettingForm::TSettingForm(NixerServices& services, QWidget* parent) : QDialog(parent), m_services(services) {
    setWindowTitle(QStringLiteral("環境設定"));
}

}  // namespace nixer
