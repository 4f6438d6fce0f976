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

}  // namespace nixer
