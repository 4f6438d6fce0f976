#include "NixerUnit.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "AboutUnit.h"
#include "ConstDef.h"
#include "DesignLayout.h"
#include "DesignWidgets.h"
#include "Fonts.h"
#include "QtTextMeasure.h"
#include "SettingUnit.h"
#include "WindowPlacement.h"

namespace nixer {

namespace {

QWidget* Spacer(QWidget* parent, const Design::Control& control) {
    auto* panel = new QWidget(parent);
    ApplyDesign(panel, control);
    panel->setFocusPolicy(Qt::NoFocus);
    return panel;
}

QPushButton* Button(QWidget* parent, const Design::Control& control) {
    auto* button = new QPushButton(DesignText(control.caption), parent);
    ApplyDesign(button, control);
    // Enter presses the focused button, as on the desktop the window was designed for.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

TNixerForm::TNixerForm(NixerRun& run, QWidget* parent)
    : QMainWindow(parent), m_run(run), m_logic(*this, run) {
    createComponents();
    runHandler(&NixerWindow::FormCreate);
}

void TNixerForm::useDialogs(TSettingForm* settingForm, TAboutForm* aboutForm) {
    m_settingForm = settingForm;
    m_aboutForm = aboutForm;
}

void TNixerForm::runHandler(void (NixerWindow::*handler)()) {
    m_run.handle([this, handler] { (m_logic.*handler)(); });
}

void TNixerForm::createComponents() {
    const Design::Window& form = m_form.window();
    setObjectName(DesignText(form.name));
    setWindowTitle(DesignText(form.caption));
    setWindowFlags(DesignFrameFlags(form));
    setFont(DesignFont(form.font));
    // A stored size is taken however small; only the screen bounds it.
    setMinimumSize(ConstDef::MinimumWindowWidth, ConstDef::MinimumWindowHeight);

    auto* client = new QWidget(this);
    setCentralWidget(client);

    IEMemo = new QPlainTextEdit(client);
    ApplyDesign(IEMemo, form.at("IEMemo"));
    IEMemo->setReadOnly(true);
    IEMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    IEMemo->setFocusPolicy(Qt::StrongFocus);
    IEMemo->setTabChangesFocus(true);
    IEMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    IEMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    IEMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    IEMemo->setMinimumSize(0, 0);

    TopPanel = Spacer(client, form.at("TopPanel"));
    LeftPanel = Spacer(client, form.at("LeftPanel"));
    RightPanel = Spacer(client, form.at("RightPanel"));

    NixerButton = Button(RightPanel, form.at("NixerButton"));
    SettingButton = Button(RightPanel, form.at("SettingButton"));
    AboutButton = Button(RightPanel, form.at("AboutButton"));
    ExitButton = Button(RightPanel, form.at("ExitButton"));
    ApplyDefaultButton(this, form);
    // The right panel and the window's default width grow to the buttons' captions.
    FitToCaptions(this, m_form);
    for (QPushButton* button : {NixerButton, SettingButton, AboutButton, ExitButton})
        button->installEventFilter(this);

    ExitTimer = new QTimer(this);
    ExitTimer->setObjectName(QStringLiteral("ExitTimer"));
    ExitTimer->setInterval(ConstDef::DesignTimerIntervalMs);

    // Docked like the rest, the status bar is the client area's and not the main window's own.
    StatusBar = new QStatusBar(client);
    ApplyDesign(StatusBar, form.at("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    // One permanent text, which passing tooltips and menus never clear.
    m_statusText = new QLabel(StatusBar);
    m_statusText->setObjectName(QStringLiteral("StatusText"));
    StatusBar->addWidget(m_statusText, 1);

    BottomPanel = Spacer(client, form.at("BottomPanel"));

    auto* layout = new DesignLayout(form, client);
    for (QWidget* docked :
         std::initializer_list<QWidget*>{IEMemo, TopPanel, LeftPanel, RightPanel, StatusBar, BottomPanel})
        layout->addWidget(docked);

    ApplyTabOrder(this, form);

    connect(NixerButton, &QPushButton::clicked, this, [this] { runHandler(&NixerWindow::NixerButtonClick); });
    connect(SettingButton, &QPushButton::clicked, this,
            [this] { runHandler(&NixerWindow::SettingButtonClick); });
    connect(AboutButton, &QPushButton::clicked, this, [this] { runHandler(&NixerWindow::AboutButtonClick); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { runHandler(&NixerWindow::ExitButtonClick); });
    connect(ExitTimer, &QTimer::timeout, this, [this] { runHandler(&NixerWindow::ExitTimerTimer); });

    m_outer = DesignRect(form.bounds);
    applyOuterGeometry();
}

void TNixerForm::appendLogLine(const std::string& line) {
    m_sweepLines.append(QString::fromStdString(line));
}

void TNixerForm::setStatusText(const std::string& text) {
    m_sweepStatus = QString::fromStdString(text);
}

void TNixerForm::sweepEnded() {
    // One append of all the lines, each its own paragraph as appended alone would be.
    if (!m_sweepLines.isEmpty()) IEMemo->appendPlainText(m_sweepLines.join(QLatin1Char('\n')));
    m_sweepLines.clear();
    m_statusText->setText(m_sweepStatus);
    announceStatus();
}

void TNixerForm::announceStatus() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Each sweep's result is read out wherever the focus is, as a status bar's news should be.
    QAccessibleAnnouncementEvent announcement(StatusBar, m_sweepStatus);
    QAccessible::updateAccessibility(&announcement);
#else
    // Before Qt 6.8 there is no announcement; a name change of the status text, sent even when a
    // sweep repeats the last one's text, is all a screen reader can be told.
    QAccessibleEvent changed(m_statusText, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
#endif
}

void TNixerForm::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

WindowBounds TNixerForm::outerBounds() const {
    const QRect outer = isVisible() ? frameGeometry() : m_outer;
    return {outer.left(), outer.top(), outer.width(), outer.height()};
}

void TNixerForm::setOuterBounds(const WindowBounds& bounds) {
    m_outer = QRect(bounds.left, bounds.top, bounds.width, bounds.height);
    applyOuterGeometry();
}

WindowBounds TNixerForm::workAreaAt(DesktopPoint point) const {
    const QScreen* screen = ScreenNearest(QPoint(point.x, point.y));
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.width(), area.height()};
}

void TNixerForm::setExitTimerInterval(std::int32_t intervalMs) {
    ExitTimer->setInterval(intervalMs);
}

void TNixerForm::setExitTimerEnabled(bool enabled) {
    if (enabled) {
        ExitTimer->start();
    } else {
        ExitTimer->stop();
    }
}

void TNixerForm::focusExitButton() {
    ExitButton->setFocus(Qt::OtherFocusReason);
}

void TNixerForm::showSettingDialog() {
    if (m_settingForm) m_settingForm->exec();
}

void TNixerForm::showAboutDialog() {
    if (m_aboutForm) m_aboutForm->exec();
}

void TNixerForm::closeWindow() {
    close();
}

QString TNixerForm::statusText() const {
    return m_statusText->text();
}

void TNixerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle(); window && !m_watchingExpose) {
        window->installEventFilter(this);
        m_watchingExpose = true;
    }
    showIfFirst();
}

void TNixerForm::showIfFirst() {
    if (m_logic.shown(isMinimized())) runHandler(&NixerWindow::FormShow);
}

void TNixerForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible()) showIfFirst();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) m_logic.activated();
}

void TNixerForm::closeEvent(QCloseEvent* event) {
    if (m_logic.closing()) runHandler(&NixerWindow::FormClose);
    // A dialog still open is dismissed unconfirmed; its edits are lost.
    for (QDialog* dialog : {static_cast<QDialog*>(m_settingForm), static_cast<QDialog*>(m_aboutForm)}) {
        if (dialog && dialog->isVisible()) dialog->reject();
    }
    // Accepting lets the application end with its last window.
    event->accept();
}

void TNixerForm::keyPressEvent(QKeyEvent* event) {
    if (!HandleDesignKey(this, m_form.window(), event)) QMainWindow::keyPressEvent(event);
}

bool TNixerForm::eventFilter(QObject* watched, QEvent* event) {
    // A session save (commitDataRequest) may be followed by the session going on, so it is no
    // sign of the end. The end is the session manager's telling the program to quit, which Qt
    // hands the application as a Quit event while this window is still open; a normal close
    // quits only once this window has closed and saved.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && isVisible()) endSession();
    // A button's Alt letter presses it as a click does, and a click gives the button the focus,
    // as the Windows dialog manager does with a letter too.
    if (event->type() == QEvent::Shortcut) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) button->setFocus(Qt::ShortcutFocusReason);
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        // Only now does the window manager's frame exist to measure.
        applyOuterGeometry();
        windowHandle()->removeEventFilter(this);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TNixerForm::applyOuterGeometry() {
    const QMargins frame = FrameMargins(this);
    // move() places the outer frame; resize() sizes the client area inside it.
    move(m_outer.topLeft());
    resize(std::max(1, m_outer.width() - frame.left() - frame.right()),
           std::max(1, m_outer.height() - frame.top() - frame.bottom()));
}

void TNixerForm::endSession() {
    m_logic.endSession();
}

void TNixerForm::watchSessionEnd(QCoreApplication& app) {
    app.installEventFilter(this);
}

}  // namespace nixer
