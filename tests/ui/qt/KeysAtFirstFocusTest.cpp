#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>

#include "ErrorBox.h"
#include "FakeFileStore.h"
#include "Fakes.h"
#include "NixerUnit.h"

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

class KeysAtFirstFocusTest : public ::testing::TestWithParam<FirstFocusCase> {
protected:
    test::RecordingWindowSystem windows;
    LateKeyState keys;
    test::FakeFileStore files;
    test::RecordingOpener opener;
    NixerServices services{windows, keys, files, opener, "/opt/nixer/Nixer.ini"};

    void SetUp() override {
        files.files["/opt/nixer/Nixer.ini"] = "[Setting]\r\nExitTime=7\r\n";
        ClosedCount = 0;
        SetErrorBoxHandler([](const QString&, const QString&) {});
    }
    void TearDown() override { SetErrorBoxHandler({}); }
};

TEST_P(KeysAtFirstFocusTest, ShiftOrCtrlHeldAtTheFirstFocusTurnsTheAutomaticExitOffWhereKeysComeLate) {
    const FirstFocusCase& c = GetParam();
    keys.known = c.knownAtStart;
    TNixerForm form(services);
    ASSERT_TRUE(form.ExitTimer->isActive());

    // Pressed after the window was created, before it has the focus.
    keys.shift = c.shiftAtFocus;
    keys.control = c.controlAtFocus;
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

TEST(KeysAtFirstFocus, OnlyTheFirstFocusCounts) {
    test::RecordingWindowSystem windows;
    LateKeyState keys;
    test::FakeFileStore files;
    test::RecordingOpener opener;
    NixerServices services{windows, keys, files, opener, "/opt/nixer/Nixer.ini"};
    ExitTime = 5;
    TNixerForm form(services);
    TNixerForm other(services);
    const int askedAtCreation = keys.asked;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_GT(keys.asked, askedAtCreation);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const int askedBeforeRefocus = keys.asked;

    // Shift pressed while the window is in the background and held as it regains the focus.
    keys.shift = true;
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    EXPECT_EQ(keys.asked, askedBeforeRefocus);
    EXPECT_TRUE(form.ExitTimer->isActive());
}

}  // namespace
}  // namespace nixer
