#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "NixerRun.h"
#include "NixerView.h"
#include "NixerWindow.h"
#include "ShownWindow.h"

class QCoreApplication;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QWidget;

namespace nixer {

class TAboutForm;
class TSettingForm;

// The main window: the log of closed windows, the four buttons, the status bar and the
// automatic-exit countdown.
class TNixerForm : public QMainWindow, public NixerView {
    Q_OBJECT

public:
    // Runs its creation handler before it returns.
    explicit TNixerForm(NixerRun& run, QWidget* parent = nullptr);

    // The dialogs its buttons show, and a close dismisses; none until given.
    void useDialogs(TSettingForm* settingForm, TAboutForm* aboutForm);

    // Components, named as the rest of the program knows them.
    QPlainTextEdit* IEMemo = nullptr;
    QWidget* TopPanel = nullptr;
    QWidget* LeftPanel = nullptr;
    QWidget* RightPanel = nullptr;
    QPushButton* AboutButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QTimer* ExitTimer = nullptr;
    QPushButton* NixerButton = nullptr;
    QStatusBar* StatusBar = nullptr;
    QWidget* BottomPanel = nullptr;
    QPushButton* SettingButton = nullptr;

    // The status bar's single text.
    QString statusText() const;
    // The desktop session is ending: the program ends without saving its settings.
    void endSession();
    // From now on, the session manager's telling `app` to quit ends the session.
    void watchSessionEnd(QCoreApplication& app);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Before the logic, which may reach the widgets built from it.
    Design::ShownWindow m_form{Design::MainWindow};
    void appendLogLine(const std::string& line) override;
    void setStatusText(const std::string& text) override;
    void sweepEnded() override;
    void setCaption(const std::string& caption) override;
    WindowBounds outerBounds() const override;
    void setOuterBounds(const WindowBounds& bounds) override;
    WindowBounds workAreaAt(DesktopPoint point) const override;
    void setExitTimerInterval(std::int32_t intervalMs) override;
    void setExitTimerEnabled(bool enabled) override;
    void focusExitButton() override;
    void showSettingDialog() override;
    void showAboutDialog() override;
    void closeWindow() override;

    // Runs one of the logic's handlers under the run's rule for errors.
    void runHandler(void (NixerWindow::*handler)());
    void createComponents();
    void showIfFirst();
    void applyOuterGeometry();
    void announceStatus();

    NixerRun& m_run;
    NixerWindow m_logic;
    TSettingForm* m_settingForm = nullptr;
    TAboutForm* m_aboutForm = nullptr;
    QLabel* m_statusText = nullptr;
    // What the running sweep reported, shown when it ends.
    QStringList m_sweepLines;
    QString m_sweepStatus;
    QRect m_outer;  // the outer frame asked for; the frame's margins are known only once shown
    bool m_watchingExpose = false;
};

}  // namespace nixer
