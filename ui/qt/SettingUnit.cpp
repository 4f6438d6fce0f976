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

#include "Accessibility.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "NixerUnit.h"
#include "UpDown.h"
#include "WindowPlacement.h"

namespace nixer {

TSettingForm* SettingForm = nullptr;

namespace {

// A title bar only: no system menu, close, minimise or maximise box.
constexpr Qt::WindowFlags FrameFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

TSettingForm::TSettingForm(NixerServices& services, QWidget* parent)
    : QDialog(parent, FrameFlags),
      m_services(services),
      m_logic(*this, ExitTime, services.files, services.settingsPath) {
    SettingForm = this;
    setWindowTitle(QStringLiteral("環境設定"));
    setFont(DesignFont());
    setFixedSize(225, 99);
    createComponents();
}

TSettingForm::~TSettingForm() {
    if (SettingForm == this) SettingForm = nullptr;
}

void TSettingForm::createComponents() {
    AutoCloseTimeLabel = new QLabel(QStringLiteral("自動終了するまでの時間"), this);
    AutoCloseTimeLabel->setObjectName(QStringLiteral("AutoCloseTimeLabel"));
    AutoCloseTimeLabel->setGeometry(16, 36, 128, 12);

    AutoCloseCheckBox = new QCheckBox(QStringLiteral("起動後、自動的に終了する"), this);
    AutoCloseCheckBox->setObjectName(QStringLiteral("AutoCloseCheckBox"));
    AutoCloseCheckBox->setGeometry(16, 8, 161, 17);
    AutoCloseCheckBox->setToolTip(QStringLiteral("チェックすると、起動後、自動的にNixerが終了します。"));
    // Runs for every change of state, whether a user's click or Space, or a write from code.
    connect(AutoCloseCheckBox, &QCheckBox::toggled, this, &TSettingForm::AutoCloseCheckBoxClick);

    AutoCloseTimeEdit = new QLineEdit(QStringLiteral("0"), this);
    AutoCloseTimeEdit->setObjectName(QStringLiteral("AutoCloseTimeEdit"));
    AutoCloseTimeEdit->setGeometry(160, 32, 33, 20);
    AutoCloseTimeEdit->setMaxLength(std::numeric_limits<int>::max());  // any text, any length
    AutoCloseTimeEdit->setToolTip(
        QStringLiteral("自動終了するまでの時間を秒の単位で設定します。\n"
                       "0秒を設定すると、自動終了は無効となります。"));

    AutoCloseUpDown = new UpDown(this);
    AutoCloseUpDown->setObjectName(QStringLiteral("AutoCloseUpDown"));
    AutoCloseUpDown->setGeometry(193, 32, 15, 20);
    AutoCloseUpDown->setRange(Accessibility::DelayMinimum, Accessibility::DelayMaximum);
    AutoCloseUpDown->setBuddy(AutoCloseTimeEdit);
    // The label names the edit for a screen reader (its labelled-by relation); it has no
    // mnemonic, so nothing changes for the keyboard.
    AutoCloseTimeLabel->setBuddy(AutoCloseTimeEdit);

    OkButton = new QPushButton(QStringLiteral("登 録"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(32, 64, 65, 25);
    connect(OkButton, &QPushButton::clicked, this, &TSettingForm::OkButtonClick);

    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(120, 64, 65, 25);
    connect(CancelButton, &QPushButton::clicked, this, &TSettingForm::CancelButtonClick);

    // Neither button is a default: Enter presses a button only while it has the focus, which
    // keyPressEvent sees to. A dialog would otherwise make the first auto-default button the
    // default and let Enter anywhere press it.
    for (QPushButton* button : {OkButton, CancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrder(AutoCloseCheckBox, AutoCloseTimeEdit);
    setTabOrder(AutoCloseTimeEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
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
    FormShow();
    // The focus returns to the control that last had it, unless that was the edit and the
    // edit has just been disabled; the first showing starts at the first control.
    if (!lastFocus || (lastFocus == AutoCloseTimeEdit && !AutoCloseTimeEdit->isEnabledTo(this)))
        AutoCloseCheckBox->setFocus(Qt::OtherFocusReason);
}

void TSettingForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();  // Esc does nothing here
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSettingForm::FormShow() {
    RunHandler([this] { m_logic.FormShow(); });
}

void TSettingForm::AutoCloseCheckBoxClick() {
    RunHandler([this] { m_logic.AutoCloseCheckBoxClick(); });
}

void TSettingForm::OkButtonClick() {
    RunHandler([this] { m_logic.OkButtonClick(); });
}

void TSettingForm::CancelButtonClick() {
    RunHandler([this] { m_logic.CancelButtonClick(); });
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
