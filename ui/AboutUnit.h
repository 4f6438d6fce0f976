#pragma once

#include <QDialog>

#include "NixerServices.h"

namespace nixer {

// The About dialog: name, version, copyright and the maker's addresses.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(NixerServices& services, QWidget* parent = nullptr);

private:
    NixerServices& m_services;
};

extern TAboutForm* AboutForm;

}  // namespace nixer
