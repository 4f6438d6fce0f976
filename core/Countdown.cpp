/*
 * Turns a delay in seconds into a timer setup and can cancel it later. arm() comes first, because
 * it stores the timer that windowActivated() and stop() act on; before it, both do nothing.
 */
#include "Countdown.h"

#include <limits>

#include "ConstDef.h"

namespace nixer {

CountdownPlan PlanCountdown(std::int32_t exitTime, KeyState& keys) {
    const CountdownPlan designed{false, ConstDef::DesignTimerIntervalMs};
    if (keys.shiftHeld()) return designed;
    if (keys.controlHeld()) return designed;

    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    // Multiplied in 64 bits so the product cannot overflow: 2147483 s gives 2147483000 ms, while
    // 2147484 s is past the maximum and is cut to 2147483647.
    const std::int64_t ms = static_cast<std::int64_t>(exitTime) * 1000;
    // A negative delay never arms the timer, and a timer holds no negative interval.
    const auto interval = static_cast<std::int32_t>(ms > max ? max : ms < 0 ? 0 : ms);
    return CountdownPlan{exitTime > 0, interval};
}

void ExitCountdown::arm(ExitTimerView& timer, std::int32_t exitTime, KeyState& keys) {
    m_timer = &timer;
    m_keysAtFirstFocus = !keys.knownAtStart();
    const CountdownPlan plan = PlanCountdown(exitTime, keys);
    timer.setExitTimerInterval(plan.intervalMs);
    if (plan.enabled) timer.setExitTimerEnabled(true);
}

void ExitCountdown::windowActivated(KeyState& keys) {
    if (!m_keysAtFirstFocus) return;
    // Cleared before the keys are asked, so a key held at a later activation leaves the countdown
    // running.
    m_keysAtFirstFocus = false;
    if (m_timer && (keys.shiftHeld() || keys.controlHeld())) {
        m_timer->setExitTimerEnabled(false);
        m_timer->setExitTimerInterval(ConstDef::DesignTimerIntervalMs);
    }
}

void ExitCountdown::stop() {
    if (m_timer) m_timer->setExitTimerEnabled(false);
}

}  // namespace nixer
