#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "AboutDialog.h"
#include "AboutView.h"
#include "NixerRun.h"
#include "ShownWindow.h"
#include "WindowDesign.h"

class QFrame;
class QLabel;
class QPushButton;

namespace nixer {

// The About dialog: the program's name, version, copyright, description and the maker's
// home page and mail address as links. Showing it switches the automatic exit off for the run.
class TAboutForm : public QDialog, private AboutView {
    Q_OBJECT

public:
    // Modal results as the main window's caller sees them: OK, Enter, Esc and Space give
    // ModalResultOk; the close box and Alt+F4 give ModalResultCancel.
    static constexpr int ModalResultOk = 1;
    static constexpr int ModalResultCancel = 2;

    explicit TAboutForm(NixerRun& run, QWidget* parent = nullptr);

    // Components, named as the rest of the program knows them.
    QFrame* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* AboutLabel = nullptr;
    QLabel* MailLabel = nullptr;
    QLabel* MailAddressLabel = nullptr;
    QLabel* URLAddressLabel = nullptr;

public slots:
    void done(int result) override;
    void reject() override;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Before the logic, which may reach the widgets built from it.
    Design::ShownWindow m_form{Design::AboutWindow};
    void createComponents();
    // A label of the panel as designed, with the link look where the design asks for it.
    QLabel* createLabel(const Design::Control& control);
    void setVersionText(const std::string& text) override;
    void setCopyrightText(const std::string& text) override;
    void focusOkButton() override;

    // Runs one of the logic's handlers under the run's rule for errors.
    void runHandler(void (AboutDialog::*handler)());

    NixerRun& m_run;
    AboutDialog m_logic;
    bool m_placed = false;  // centred once, at the first showing; later showings keep the last position
};

}  // namespace nixer
