/*
 * Checks how PlanCountdown turns an exit time in seconds and the state of two modifier keys into a
 * timer that is on or off and its interval in milliseconds. Each row scripts the keys, makes one
 * plan and compares both of its fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "Countdown.h"
#include "Int32.h"

namespace nixer {
namespace {

class ScriptedKeys final : public KeyState {
public:
    ScriptedKeys(bool shift, bool control) : m_shift(shift), m_control(control) {}
    bool shiftHeld() override { return m_shift; }
    bool controlHeld() override { return m_control; }

private:
    bool m_shift;
    bool m_control;
};

// The first three fields are the input, the last two the plan expected from it.
struct CountdownCase {
    std::int32_t exitTime;
    bool shift;
    bool control;
    bool enabled;
    // Checked for a disabled timer as well: 0 when the delay is not positive, 5000 when a key is
    // held.
    std::int32_t intervalMs;
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.exitTime << (c.shift ? " shift" : "") << (c.control ? " ctrl" : "");
}

class CountdownRule : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownRule, ArmsOnlyForAPositiveDelayWithNoModifierHeld) {
    const CountdownCase& c = GetParam();
    ScriptedKeys keys(c.shift, c.control);
    const CountdownPlan plan = PlanCountdown(c.exitTime, keys);
    EXPECT_EQ(plan.enabled, c.enabled);
    EXPECT_EQ(plan.intervalMs, c.intervalMs);
}

// 2147483 s is the last delay that fits, as 2147483000 is below the 32-bit maximum of 2147483647;
// one second more gives 2147484000 and is held at that maximum. The last row has a delay of 0 and
// Shift held and expects 5000, not 0, so a held key decides before the delay is looked at.
INSTANTIATE_TEST_SUITE_P(
    Delays, CountdownRule,
    ::testing::Values(CountdownCase{5, false, false, true, 5000}, CountdownCase{1, false, false, true, 1000},
                      CountdownCase{60, false, false, true, 60000},
                      CountdownCase{2147483, false, false, true, 2147483000},
                      // Past 32-bit milliseconds: the longest interval, not a wrapped one.
                      CountdownCase{2147484, false, false, true, test::Int32Max},
                      CountdownCase{test::Int32Max, false, false, true, test::Int32Max},
                      CountdownCase{0, false, false, false, 0}, CountdownCase{-3, false, false, false, 0},
                      CountdownCase{test::Int32Min, false, false, false, 0},
                      // Either key held leaves the timer as designed: off, 5000.
                      CountdownCase{5, true, false, false, 5000}, CountdownCase{5, false, true, false, 5000},
                      CountdownCase{30, true, true, false, 5000},
                      CountdownCase{0, true, false, false, 5000}));

}  // namespace
}  // namespace nixer
