/*
 * Presses keys through SendInput and checks what Win32KeyState answers for shift and control,
 * first while they are down and then after their release. Each KeyCase gives the keys and both
 * expected answers. The test presses all of them, asks, releases them, and only then compares.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "Win32KeyState.h"

namespace nixer {
namespace {

struct KeyCase {
    const char* what;
    std::vector<WORD> held;
    bool shift;
    bool control;
};

// SendInput returns the number of events it inserted, so 1 means that this one was accepted.
void Send(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1U);
}

class Win32KeyStateHeld : public ::testing::TestWithParam<KeyCase> {};

// Keys pressed through the system's input queue, as a keyboard would; either side's key counts.
TEST_P(Win32KeyStateHeld, ReportsTheKeysDownAtTheMomentOfAsking) {
    for (WORD key : GetParam().held) Send(key, true);
    Win32KeyState keys;
    const bool shift = keys.shiftHeld();
    const bool control = keys.controlHeld();
    // Releases the keys before any check, since the input is system-wide and a key left down would
    // affect later cases.
    for (WORD key : GetParam().held) Send(key, false);
    EXPECT_EQ(shift, GetParam().shift);
    EXPECT_EQ(control, GetParam().control);
    // Asking the same object again shows that it does not keep its earlier answer.
    EXPECT_FALSE(keys.shiftHeld());
    EXPECT_FALSE(keys.controlHeld());
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32KeyStateHeld,
                         ::testing::Values(KeyCase{"none", {}, false, false},
                                           KeyCase{"shift", {VK_SHIFT}, true, false},
                                           KeyCase{"right shift", {VK_RSHIFT}, true, false},
                                           KeyCase{"control", {VK_CONTROL}, false, true},
                                           KeyCase{"left control", {VK_LCONTROL}, false, true},
                                           KeyCase{"both", {VK_SHIFT, VK_CONTROL}, true, true},
                                           KeyCase{"another key", {'A'}, false, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace nixer
