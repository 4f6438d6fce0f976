#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "NixerServices.h"
#include "NixerView.h"
#include "NixerWindow.h"

class QCoreApplication;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QWidget;

namespace nixer {

class TNixerForm;

// Program-wide state of the main window's unit.
extern TNixerForm* NixerForm;
extern std::int32_t ExitTime;     // automatic-exit delay in seconds; 0 or less: no automatic exit
extern std::int32_t ClosedCount;  // close requests posted by the current or last sweep

// The main window: the log of closed windows, the four buttons, the status bar and the
// automatic-exit countdown.
class TNixerForm : public QMainWindow, public NixerView {
    Q_OBJECT

public:
    explicit TNixerForm(NixerServices& services, QWidget* parent = nullptr);
    ~TNixerForm() override;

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

    NixerServices& services() const { return m_services; }
    // The status bar's single text.
    QString statusText() const;
    // The desktop session is ending: the program ends without saving its settings.
    void endSession();
    // From now on, the session manager's telling `app` to quit ends the session.
    void watchSessionEnd(QCoreApplication& app);
    // Why the close could not save the settings; empty when it did, or did not have to.
    const std::string& whyNotSaved() const { return m_logic.whyNotSaved(); }

public slots:
    void ExitButtonClick();
    void AboutButtonClick();
    void FormShow();
    void ExitTimerTimer();
    void FormCreate();
    void NixerButtonClick();
    void FormClose();
    void SettingButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendLogLine(const std::string& line) override;
    void setStatusText(const std::string& text) override;
    void sweepEnded() override;
    void sayNotAsked(const std::string& message) override;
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

    void createComponents();
    void showIfFirst();
    void applyOuterGeometry();
    void announceStatus();

    NixerServices& m_services;
    NixerWindow m_logic;
    QLabel* m_statusText = nullptr;
    // What the running sweep reported, shown when it ends.
    QStringList m_sweepLines;
    QString m_sweepStatus;
    QRect m_outer;  // the outer frame asked for; the frame's margins are known only once shown
    bool m_watchingExpose = false;
};

}  // namespace nixer
