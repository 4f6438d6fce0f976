#pragma once

#include "NixerRun.h"
#include "NixerView.h"

namespace nixer {

// The main window's handlers over its view, on the run the window shows. Each may throw a
// NixerError; whatever it changed before the failing step stays changed, as the run's handler
// reports the error and goes on.
class NixerWindow {
public:
    NixerWindow(NixerView& view, NixerRun& run);

    // Caption, the five settings read and applied in order, then the countdown armed.
    void FormCreate();
    // The first showing: the sweep, then the focus to Exit.
    void FormShow();
    // The five keys written at once, or none; the run keeps why they were not.
    void FormClose();
    // A sweep of the desktop, shown in the log and the status bar.
    void NixerButtonClick();
    // The settings dialog, modal.
    void SettingButtonClick();
    // The About dialog, modal.
    void AboutButtonClick();
    // Closes the window, which ends the program.
    void ExitButtonClick();
    // The delay has run out: closes the window as Exit does.
    void ExitTimerTimer();

    // The window was shown (or restored); whether FormShow runs now: at the first showing
    // that is not minimized, once.
    bool shown(bool minimized);
    // The window got the focus; where the keys are learnt only then, either key held turns
    // the countdown off as if held at start.
    void activated();
    // The window is closing by any route; whether FormClose runs. The countdown stops first, so
    // it cannot close the window again while an error box of this close is up.
    bool closing();
    // The desktop session is ending: the program ends without saving its settings.
    void endSession() { m_sessionEnding = true; }

private:
    NixerView& m_view;
    NixerRun& m_run;
    bool m_shown = false;
    bool m_sessionEnding = false;
};

}  // namespace nixer
