#include "SettingUnit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <limits>

#include "DesignWidgets.h"
#include "Fonts.h"
#include "QtTextMeasure.h"
#include "UpDown.h"
#include "WindowPlacement.h"

namespace nixer {

TSettingForm::TSettingForm(NixerRun& run, QWidget* parent)
    : QDialog(parent, DesignFrameFlags(Design::SettingWindow)),
      m_run(run),
      m_logic(*this, run.exitTime(), run.settings(), run.settingsPath()) {
    setWindowTitle(DesignText(m_form.window().caption));
    setFont(DesignFont(m_form.window().font));
    createComponents();
    FitToCaptions(this, m_form);
    setFixedSize(DesignRect(m_form.window().client).size());
}

void TSettingForm::createComponents() {
    const Design::Window& form = m_form.window();
    const Design::Control& label = form.at("AutoCloseTimeLabel");
    AutoCloseTimeLabel = new QLabel(DesignText(label.caption), this);
    ApplyDesign(AutoCloseTimeLabel, label);

    const Design::Control& box = form.at("AutoCloseCheckBox");
    AutoCloseCheckBox = new QCheckBox(DesignText(box.caption), this);
    ApplyDesign(AutoCloseCheckBox, box);
    // Runs for every change of state, whether a user's click or Space, or a write from code.
    connect(AutoCloseCheckBox, &QCheckBox::toggled, this,
            [this] { runHandler(&SettingDialog::AutoCloseCheckBoxClick); });

    const Design::Control& edit = form.at("AutoCloseTimeEdit");
    AutoCloseTimeEdit = new StepEdit(DesignText(edit.caption), this);
    ApplyDesign(AutoCloseTimeEdit, edit);
    AutoCloseTimeEdit->setMaxLength(std::numeric_limits<int>::max());  // any text, any length

    const Design::Control& arrows = form.at("AutoCloseUpDown");
    AutoCloseUpDown = new UpDown(this);
    ApplyDesign(AutoCloseUpDown, arrows);
    AutoCloseUpDown->setRange(arrows.range.minimum, arrows.range.maximum);
    AutoCloseUpDown->setBuddy(AutoCloseTimeEdit);
    // The label names the edit for a screen reader (its labelled-by relation); it has no
    // mnemonic, so nothing changes for the keyboard.
    if (edit.label == label.name) AutoCloseTimeLabel->setBuddy(AutoCloseTimeEdit);

    const Design::Control& ok = form.at("OkButton");
    OkButton = new QPushButton(DesignText(ok.caption), this);
    ApplyDesign(OkButton, ok);
    connect(OkButton, &QPushButton::clicked, this, [this] { runHandler(&SettingDialog::OkButtonClick); });

    const Design::Control& cancel = form.at("CancelButton");
    CancelButton = new QPushButton(DesignText(cancel.caption), this);
    ApplyDesign(CancelButton, cancel);
    connect(CancelButton, &QPushButton::clicked, this,
            [this] { runHandler(&SettingDialog::CancelButtonClick); });

    // No button is a dialog default of Qt's own: Enter presses a button only as the key rules
    // say, which keyPressEvent sees to. A dialog would otherwise make the first auto-default
    // button the default and let Enter anywhere press it.
    for (QPushButton* button : {OkButton, CancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ApplyDefaultButton(this, form);
    ApplyTabOrder(this, form);
}

void TSettingForm::setVisible(bool visible) {
    if (visible && !m_placed) placeAtScreenCentre();
    QDialog::setVisible(visible);
}

void TSettingForm::placeAtScreenCentre() {
    m_placed = true;
    CentreOnScreen(this, parentWidget());
}

void TSettingForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // restored by the window system, not shown anew
    QWidget* lastFocus = focusWidget();
    runHandler(&SettingDialog::FormShow);
    // The focus returns to the control that last had it, unless that was the edit and the
    // edit has just been disabled; the first showing starts at the first control.
    if (!lastFocus || (lastFocus == AutoCloseTimeEdit && !AutoCloseTimeEdit->isEnabledTo(this)))
        AutoCloseCheckBox->setFocus(Qt::OtherFocusReason);
}

void TSettingForm::keyPressEvent(QKeyEvent* event) {
    if (!HandleDesignKey(this, m_form.window(), event)) QDialog::keyPressEvent(event);
}

void TSettingForm::runHandler(void (SettingDialog::*handler)()) {
    m_run.handle([this, handler] { (m_logic.*handler)(); });
}

bool TSettingForm::checked() const {
    return AutoCloseCheckBox->isChecked();
}

void TSettingForm::setChecked(bool checked) {
    // The logic runs the refresh itself after a change made from code, so that an error raised
    // there ends the handler that set the box; the widget's own signal would swallow it.
    const QSignalBlocker blocker(AutoCloseCheckBox);
    AutoCloseCheckBox->setChecked(checked);
}

std::string TSettingForm::editText() const {
    return AutoCloseTimeEdit->text().toStdString();
}

void TSettingForm::setEditText(std::string_view text) {
    AutoCloseTimeEdit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool TSettingForm::editEnabled() const {
    return AutoCloseTimeEdit->isEnabledTo(this);
}

void TSettingForm::setEditEnabled(bool enabled) {
    AutoCloseTimeEdit->setEnabled(enabled);
}

void TSettingForm::closeDialog() {
    hide();
}

}  // namespace nixer
