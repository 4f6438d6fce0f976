#pragma once

#include <cstdint>
#include <string>

#include "NixerServices.h"
#include "NixerView.h"

namespace nixer {

// The main window's handlers over its view. Each may throw a NixerError; whatever it changed
// before the failing step stays changed, as the front end reports the error and goes on.
class NixerWindow {
public:
    // exitTime and closedCount are the program-wide delay and sweep count the window owns.
    NixerWindow(NixerView& view, NixerServices& services, std::int32_t& exitTime, std::int32_t& closedCount);

    // Caption, the five settings read and applied in order, then the countdown armed.
    void FormCreate();
    // The first showing: the sweep, then the focus to Exit.
    void FormShow();
    // The five keys written; the first refused write ends it.
    void FormClose();
    // Why the last close could not save the settings; empty when it saved them or never ran.
    const std::string& whyNotSaved() const { return m_whyNotSaved; }
    void NixerButtonClick();
    void SettingButtonClick();
    void AboutButtonClick();
    void ExitButtonClick();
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
    NixerServices& m_services;
    std::int32_t& m_exitTime;
    std::int32_t& m_closedCount;
    bool m_shown = false;
    bool m_sessionEnding = false;
    bool m_keysAtFirstFocus = false;
    std::string m_whyNotSaved;
};

}  // namespace nixer
