#pragma once

#include <QDialog>

#include "NixerRun.h"
#include "SettingDialog.h"
#include "SettingView.h"
#include "ShownWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nixer {

class UpDown;

// The settings dialog: switches the automatic exit on or off and sets its delay in seconds.
// Shown modally by the main window; between showings it is only hidden.
class TSettingForm : public QDialog, private SettingView {
    Q_OBJECT

public:
    explicit TSettingForm(NixerRun& run, QWidget* parent = nullptr);

    // Components, named as the rest of the program knows them.
    QCheckBox* AutoCloseCheckBox = nullptr;
    QLineEdit* AutoCloseTimeEdit = nullptr;
    QLabel* AutoCloseTimeLabel = nullptr;
    UpDown* AutoCloseUpDown = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Before the logic, which may reach the widgets built from it.
    Design::ShownWindow m_form{Design::SettingWindow};
    bool checked() const override;
    void setChecked(bool checked) override;
    std::string editText() const override;
    void setEditText(std::string_view text) override;
    bool editEnabled() const override;
    void setEditEnabled(bool enabled) override;
    void closeDialog() override;

    void createComponents();
    void placeAtScreenCentre();

    // Runs one of the logic's handlers under the run's rule for errors.
    void runHandler(void (SettingDialog::*handler)());

    NixerRun& m_run;
    SettingDialog m_logic;
    bool m_placed = false;  // centred once; later showings keep where it was left
};

}  // namespace nixer
