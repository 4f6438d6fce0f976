#pragma once

#include <cstdint>

#include "KeyState.h"

namespace nixer {

struct CountdownPlan {
    bool enabled = false;
    std::int32_t intervalMs = 0;
};

// How the automatic-exit timer is set up while the main window is created. Shift, then Ctrl,
// is asked; either held leaves the timer as designed (off). A delay whose milliseconds do not
// fit in 32 bits runs for the longest interval that does, never a wrapped one.
CountdownPlan PlanCountdown(std::int32_t exitTime, KeyState& keys);

// The automatic-exit timer as the main window shows it.
class ExitTimerView {
public:
    ExitTimerView() = default;
    virtual ~ExitTimerView() = default;
    ExitTimerView(const ExitTimerView&) = delete;
    ExitTimerView& operator=(const ExitTimerView&) = delete;

    // Its interval in milliseconds and whether it runs.
    virtual void setExitTimerInterval(std::int32_t intervalMs) = 0;
    virtual void setExitTimerEnabled(bool enabled) = 0;
};

// The run's automatic exit: armed once by the main window's creation, turned off for good by a
// key held at start, the About dialog or the window's closing.
class ExitCountdown {
public:
    // Plans the countdown from the delay and the keys held, and arms `timer` with it.
    void arm(ExitTimerView& timer, std::int32_t exitTime, KeyState& keys);
    // The main window got the focus; where the keys are learnt only then, either key held turns
    // the countdown off as if held at start.
    void windowActivated(KeyState& keys);
    // Stops the countdown; nothing arms it again.
    void stop();

private:
    ExitTimerView* m_timer = nullptr;
    bool m_keysAtFirstFocus = false;
};

}  // namespace nixer
