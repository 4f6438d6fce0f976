/*
 * Checks that the adapter reports Shift and Control as they are at the moment of asking. Each row
 * gives the keys to hold and the two expected answers. The test presses them with xdotool, reads,
 * releases and reads again through the same m_keys, so an answer kept from the first read would
 * fail the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wait.h"
#include "X11Fixture.h"

namespace nixer::test {
namespace {

struct KeyCase {
    const char* name;
    std::vector<std::string> held;
    bool shift;
    bool control;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in failure messages.
void PrintTo(const KeyCase& row, std::ostream* os) {
    *os << row.name;
}

class X11KeyStateTest : public X11Fixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    void xdotool(const std::string& action, const std::vector<std::string>& keys) {
        std::vector<std::string> argv{"xdotool", action};
        argv.insert(argv.end(), keys.begin(), keys.end());
        ChildProcess process(argv, m_server->display(), false);
        // Waiting for the exit keeps the caller from reading the key state while xdotool is still
        // running.
        const auto status = process.waitExit(DefaultWaitBound);
        ASSERT_TRUE(status.has_value()) << "xdotool did not finish";
        ASSERT_EQ(*status, 0);
    }
};

TEST_P(X11KeyStateTest, ReportsTheModifiersHeldNow) {
    const KeyCase& row = GetParam();
    startServer(false);
    openAdapter();
    // The None row skips xdotool and reads a fresh server's untouched state.
    if (!row.held.empty()) xdotool("keydown", row.held);

    EXPECT_EQ(m_keys->shiftHeld(), row.shift);
    EXPECT_EQ(m_keys->controlHeld(), row.control);

    if (!row.held.empty()) {
        xdotool("keyup", row.held);
        EXPECT_FALSE(m_keys->shiftHeld());
        EXPECT_FALSE(m_keys->controlHeld());
    }
}

INSTANTIATE_TEST_SUITE_P(Modifiers, X11KeyStateTest,
                         ::testing::Values(KeyCase{"None", {}, false, false},
                                           KeyCase{"Shift", {"shift"}, true, false},
                                           KeyCase{"Control", {"ctrl"}, false, true},
                                           KeyCase{"Both", {"shift", "ctrl"}, true, true},
                                           KeyCase{"OtherKey", {"a"}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer::test
