#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "DesignFont.h"
#include "DialogTemplate.h"
#include "NixerRun.h"
#include "NixerView.h"
#include "NixerWindow.h"
#include "ShownWindow.h"
#include "ToolTips.h"
#include "Win32Handles.h"

namespace nixer {

class TAboutForm;
class TSettingForm;

// The main window: the log of closed windows, the four buttons, the status bar and the
// automatic-exit countdown. A modeless dialog, so the dialog manager gives it its keyboard rules:
// Tab order, mnemonics, and Enter for the default button Exit everywhere but in the log.
class TNixerForm : public NixerView {
public:
    // Runs its creation handler before it returns.
    explicit TNixerForm(NixerRun& run);
    ~TNixerForm() override;
    TNixerForm(const TNixerForm&) = delete;
    TNixerForm& operator=(const TNixerForm&) = delete;

    HWND handle() const { return m_window; }
    // The dialogs its buttons show, and a close dismisses; none until given.
    void useDialogs(TSettingForm* settingForm, TAboutForm* aboutForm);

    // Components, named as the rest of the program knows them.
    HWND IEMemo() const { return control("IEMemo"); }
    HWND NixerButton() const { return control("NixerButton"); }
    HWND SettingButton() const { return control("SettingButton"); }
    HWND AboutButton() const { return control("AboutButton"); }
    HWND ExitButton() const { return control("ExitButton"); }
    HWND StatusBar() const { return control("StatusBar"); }

    // The status bar's single text and the countdown's state, UTF-8.
    std::string statusText() const { return m_statusText; }
    bool exitTimerEnabled() const { return m_timerEnabled; }
    std::int32_t exitTimerInterval() const { return m_timerInterval; }

private:
    Design::ShownWindow m_form{Design::MainWindow};
    // Runs one of the logic's handlers under the run's rule for errors.
    void runHandler(void (NixerWindow::*handler)());

    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND control(std::string_view name) const {
        return GetDlgItem(m_window, ControlId(Design::MainWindow, name));
    }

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

    void initControls();
    void applyDpi(UINT dpi);
    void layoutControls();
    void showIfFirst();
    void armTimer();
    void close();
    void onCommand(int id, int code);

    NixerRun& m_run;
    NixerWindow m_logic;
    TSettingForm* m_settingForm = nullptr;
    TAboutForm* m_aboutForm = nullptr;
    HWND m_window = nullptr;
    UINT m_dpi = 96;
    DesignFont m_font;
    ToolTips m_tips;
    OwnedIcon m_bigIcon;
    OwnedIcon m_smallIcon;
    std::string m_statusText;
    std::wstring m_shownStatus;  // the status bar's text, as a screen reader reads it
    std::wstring m_sweepLog;     // the running sweep's lines, shown when it ends
    std::int32_t m_timerInterval = 0;
    bool m_timerEnabled = false;
    bool m_focusExitOnActivation = false;
    bool m_closed = false;
};

}  // namespace nixer
