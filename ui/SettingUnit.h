#pragma once

#include <QDialog>

#include "NixerServices.h"

namespace nixer {

// The settings dialog: switches the automatic exit on or off and sets its delay.
class TSettingForm : public QDialog {
    Q_OBJECT

public:
    explicit TSettingForm(NixerServices& services, QWidget* parent = nullptr);

private:
    NixerServices& m_services;
};

extern TSettingForm* SettingForm;

}  // namespace nixer
