#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>

#include "NixerUnit.h"
#include "UiFixture.h"

namespace nixer {
namespace {

// Keys that a test sets as it goes; on Wayland they are unknown until the window has the focus.
class LateKeyState final : public KeyState {
public:
    bool known = false;
    bool shift = false;
    bool control = false;
    int asked = 0;
    bool shiftHeld() override {
        ++asked;
        return shift;
    }
    bool controlHeld() override {
        ++asked;
        return control;
    }
    bool knownAtStart() const override { return known; }
};

struct FirstFocusCase {
    const char* name;
    bool knownAtStart;
    bool shiftAtFocus;
    bool controlAtFocus;
    bool armedAfterFocus;
};

std::ostream& operator<<(std::ostream& out, const FirstFocusCase& c) {
    return out << c.name;
}

class LateKeysTest : public test::FakeServicesTest {
protected:
    LateKeyState lateKeys;
    // A run whose keys come late; each window of a test has its own, as each program would.
    std::unique_ptr<NixerRun> lateRun() {
        return std::make_unique<NixerRun>(
            RunAdapters{windows, lateKeys, files, opener, location, folders, notices});
    }

    void SetUp() override {
        FakeServicesTest::SetUp();
        files.files[test::IniPath] = "[Setting]\r\nExitTime=7\r\n";
    }
};

class KeysAtFirstFocusTest : public LateKeysTest, public ::testing::WithParamInterface<FirstFocusCase> {};

TEST_P(KeysAtFirstFocusTest, ShiftOrCtrlHeldAtTheFirstFocusTurnsTheAutomaticExitOffWhereKeysComeLate) {
    const FirstFocusCase& c = GetParam();
    lateKeys.known = c.knownAtStart;
    const std::unique_ptr<NixerRun> run = lateRun();
    TNixerForm form(*run);
    ASSERT_TRUE(form.ExitTimer->isActive());

    // Pressed after the window was created, before it has the focus.
    lateKeys.shift = c.shiftAtFocus;
    lateKeys.control = c.controlAtFocus;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    EXPECT_EQ(form.ExitTimer->isActive(), c.armedAfterFocus);
    // Turned off, the timer holds its designed interval, as when a key is held at creation.
    EXPECT_EQ(form.ExitTimer->interval(), c.armedAfterFocus ? 7000 : 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, KeysAtFirstFocusTest,
    ::testing::Values(FirstFocusCase{"LateNoKey", false, false, false, true},
                      FirstFocusCase{"LateShift", false, true, false, false},
                      FirstFocusCase{"LateCtrl", false, false, true, false},
                      FirstFocusCase{"LateShiftAndCtrl", false, true, true, false},
                      // Where the keys were read at creation, a key pressed later changes nothing.
                      FirstFocusCase{"KnownShiftLater", true, true, false, true},
                      FirstFocusCase{"KnownCtrlLater", true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LateKeysTest, OnlyTheFirstFocusCounts) {
    files.files.clear();
    const std::unique_ptr<NixerRun> run = lateRun();
    const std::unique_ptr<NixerRun> otherRun = lateRun();
    TNixerForm form(*run);
    TNixerForm other(*otherRun);
    const int askedAtCreation = lateKeys.asked;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_GT(lateKeys.asked, askedAtCreation);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const int askedBeforeRefocus = lateKeys.asked;

    // Shift pressed while the window is in the background and held as it regains the focus.
    lateKeys.shift = true;
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    EXPECT_EQ(lateKeys.asked, askedBeforeRefocus);
    EXPECT_TRUE(form.ExitTimer->isActive());
}

}  // namespace
}  // namespace nixer
