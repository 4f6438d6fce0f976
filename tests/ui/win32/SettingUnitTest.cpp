/*
 * Drives the settings dialog while it is shown modally from the main window. The fixture creates
 * and shows the forms, and openSettings() registers a callback, clicks the Setting button and
 * returns when the dialog has closed; the test's own steps run inside that callback. Most tests
 * first set the delay in memory through forms.run, act on the dialog, and then compare the memory
 * value, the settings text or both. The countdown test at the end builds its own forms, since it
 * needs a running timer.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "BuildTexts.h"
#include "CommonControls.h"
#include "NixerUnit.h"
#include "Win32Forms.h"
#include "WindowText.h"

namespace nixer::test {
namespace {

bool Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Starts with a visible main window and the countdown off, so that nothing but the test closes the
// dialog. Tests then change forms.run.exitTime() alone, and the file keeps ExitTime=0; the two
// values differ, which shows where the dialog reads from and what it writes.
class Win32SettingDialog : public testing::Test {
protected:
    void SetUp() override {
        forms.setSettings("[Setting]\r\nExitTime=0\r\n");
        forms.create();
        forms.show();
    }

    // Opens the dialog from the main window's button, runs `drive` inside its modal showing,
    // and returns once the showing has ended.
    template <class Drive>
    void openSettings(Drive drive) {
        // Without this flag a dialog that did not open would let the test pass, because none of
        // the checks inside the callback would have run.
        bool shown = false;
        // Registered before the click, because the click does not return until the modal showing
        // is over.
        forms.onDialogShown([&](HWND dialog) {
            shown = true;
            EXPECT_EQ(dialog, forms.setting().handle());
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_FALSE(IsWindowEnabled(forms.main().handle())) << "the main window waits for the dialog";
            // `drive` has to end with a click or key that closes the dialog. The countdown is off
            // in this fixture and would not end the showing.
            drive(forms.setting());
        });
        Click(forms.main().SettingButton());
        EXPECT_TRUE(shown);
        EXPECT_FALSE(IsWindowVisible(forms.setting().handle()));
        // The main window must be enabled again after the dialog, or the user could not go on
        // working with it.
        EXPECT_TRUE(IsWindowEnabled(forms.main().handle()));
    }

    Win32Forms forms;
};

TEST_F(Win32SettingDialog, OkStoresTheDelayInMemoryAndInTheFile) {
    forms.run.exitTime() = 5;
    openSettings([](TSettingForm& dialog) {
        EXPECT_TRUE(Checked(dialog.AutoCloseCheckBox()));
        EXPECT_EQ(TextOf(dialog.AutoCloseTimeEdit()), "5");
        EXPECT_TRUE(IsWindowEnabled(dialog.AutoCloseTimeEdit()));
        EXPECT_EQ(GetFocus(), dialog.AutoCloseCheckBox()) << "the first showing starts at the check box";
        // A typed value may lie above 60: that limit belongs to the arrows, and 120 is stored as
        // typed.
        SetWindowTextUtf8(dialog.AutoCloseTimeEdit(), "120");
        Click(dialog.OkButton());
    });
    EXPECT_EQ(forms.run.exitTime(), 120);
    // Only the delay is written. The frame lines are missing because the main window has not been
    // closed.
    EXPECT_EQ(forms.settings(), "[Setting]\r\nExitTime=120\r\n");
}

TEST_F(Win32SettingDialog, CancelLeavesEverythingAsItWas) {
    forms.run.exitTime() = 7;
    openSettings([](TSettingForm& dialog) {
        SetWindowTextUtf8(dialog.AutoCloseTimeEdit(), "30");
        // Unchecking the box disables the edit at once, before OK or Cancel is pressed.
        Click(dialog.AutoCloseCheckBox());
        EXPECT_FALSE(IsWindowEnabled(dialog.AutoCloseTimeEdit()));
        Click(dialog.CancelButton());
    });
    EXPECT_EQ(forms.run.exitTime(), 7);
    EXPECT_EQ(forms.settings(), "[Setting]\r\nExitTime=0\r\n");
    // The same dialog is opened again. It must be filled from the value in memory, 7, and not show
    // the 30 and the cleared box left over from the cancelled edit.
    openSettings([](TSettingForm& dialog) {
        EXPECT_TRUE(Checked(dialog.AutoCloseCheckBox())) << "the next showing shows the stored value again";
        EXPECT_EQ(TextOf(dialog.AutoCloseTimeEdit()), "7");
        Click(dialog.CancelButton());
    });
}

TEST_F(Win32SettingDialog, AConversionErrorIsReportedAndTheDialogStaysOpen) {
    forms.run.exitTime() = 5;
    openSettings([this](TSettingForm& dialog) {
        SetWindowTextUtf8(dialog.AutoCloseTimeEdit(), "abc");
        Click(dialog.OkButton());
        EXPECT_TRUE(IsWindowVisible(dialog.handle()));
        ASSERT_EQ(forms.errors.size(), 1u);
        EXPECT_EQ(forms.errors[0].first, "Nixer Version " NIXER_VERSION_TEXT);
        EXPECT_EQ(forms.errors[0].second, "'abc' is not a valid integer value");
        Click(dialog.CancelButton());
    });
    EXPECT_EQ(forms.run.exitTime(), 5);
    // Neither the rejected OK nor the Cancel tried to write the file.
    EXPECT_EQ(forms.files.attempts, 0);
}

TEST_F(Win32SettingDialog, CheckingTheBoxAtZeroOffersOneSecond) {
    forms.run.exitTime() = 0;
    openSettings([](TSettingForm& dialog) {
        EXPECT_FALSE(Checked(dialog.AutoCloseCheckBox()));
        EXPECT_FALSE(IsWindowEnabled(dialog.AutoCloseTimeEdit()));
        EXPECT_EQ(TextOf(dialog.AutoCloseTimeEdit()), "0");
        // Zero stands for no automatic close, so checking the box replaces it with 1, the smallest
        // delay that counts down.
        Click(dialog.AutoCloseCheckBox());
        EXPECT_TRUE(IsWindowEnabled(dialog.AutoCloseTimeEdit()));
        EXPECT_EQ(TextOf(dialog.AutoCloseTimeEdit()), "1");
        Click(dialog.OkButton());
    });
    EXPECT_EQ(forms.run.exitTime(), 1);
}

TEST_F(Win32SettingDialog, EscDoesNothingAndEnterPressesOnlyAFocusedButton) {
    forms.run.exitTime() = 5;
    openSettings([](TSettingForm& dialog) {
        HWND window = dialog.handle();
        PressKey(window, dialog.AutoCloseCheckBox(), VK_ESCAPE);
        PressKey(window, dialog.AutoCloseCheckBox(), VK_RETURN);
        PressKey(window, dialog.AutoCloseTimeEdit(), VK_RETURN);
        EXPECT_TRUE(IsWindowVisible(window)) << "neither Esc nor Enter away from a button closes it";
        // The new value shows that Enter really pressed OK: had it only closed the dialog, the
        // delay would still be 5.
        SetWindowTextUtf8(dialog.AutoCloseTimeEdit(), "9");
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.OkButton()), TRUE);
        PressKey(window, dialog.OkButton(), VK_RETURN);
    });
    EXPECT_EQ(forms.run.exitTime(), 9);
}

TEST_F(Win32SettingDialog, TabCyclesThroughTheControlsSkippingTheArrowsAndADisabledEdit) {
    forms.run.exitTime() = 5;
    openSettings([](TSettingForm& dialog) {
        HWND window = dialog.handle();
        // The up-down control is not in this list, so a Tab that stopped on it would fail here.
        // The check box stands at both ends to check the wrap.
        const std::vector<HWND> enabled{dialog.AutoCloseCheckBox(), dialog.AutoCloseTimeEdit(),
                                        dialog.OkButton(), dialog.CancelButton(), dialog.AutoCloseCheckBox()};
        for (std::size_t step = 1; step < enabled.size(); ++step) {
            PressKey(window, GetFocus(), VK_TAB);
            EXPECT_EQ(GetFocus(), enabled[step]) << "after " << step << " Tab presses";
        }
        Click(dialog.AutoCloseCheckBox());  // off: the edit is disabled
        // The focus is still on the check box, so with the edit disabled the next stop is OK.
        PressKey(window, GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), dialog.OkButton());
        Click(dialog.CancelButton());
    });
}

struct ArrowCase {
    const char* name;
    const char* before;
    WPARAM key;
    const char* after;
    friend void PrintTo(const ArrowCase& row, std::ostream* out) { *out << row.name; }
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Win32SettingArrows : public Win32SettingDialog, public testing::WithParamInterface<ArrowCase> {};

TEST_P(Win32SettingArrows, StepByOneWithinZeroToSixty) {
    forms.run.exitTime() = 5;
    openSettings([](TSettingForm& dialog) {
        SetWindowTextUtf8(dialog.AutoCloseTimeEdit(), GetParam().before);
        // The key goes to the edit, not to the arrows: with UDS_ARROWKEYS the up-down control
        // handles Up and Down for its buddy.
        PressKey(dialog.handle(), dialog.AutoCloseTimeEdit(), GetParam().key);
        EXPECT_EQ(TextOf(dialog.AutoCloseTimeEdit()), GetParam().after);
        Click(dialog.CancelButton());
    });
}

// The last two rows sit on the limits: Up at 60 and Down at 0 leave the number alone and do not
// wrap to the other end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32SettingArrows,
    testing::Values(ArrowCase{"up", "7", VK_UP, "8"}, ArrowCase{"down", "7", VK_DOWN, "6"},
                    ArrowCase{"upAtTop", "60", VK_UP, "60"}, ArrowCase{"downAtBottom", "0", VK_DOWN, "0"}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(Win32SettingDialog, TheUpDownIsTheEditsBuddyWithTheDesignedStyles) {
    HWND upDown = forms.setting().AutoCloseUpDown();
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)),
              forms.setting().AutoCloseTimeEdit());
    const LONG_PTR style = GetWindowLongPtrW(upDown, GWL_STYLE);
    EXPECT_EQ(style & (UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS),
              UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS);
    // The start values lie outside the expected range, so a message that filled in nothing could
    // not pass for 0 and 60.
    int low = -1;
    int high = -1;
    SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 60);
    EXPECT_EQ(GetWindowLongPtrW(forms.setting().handle(), GWL_STYLE) & WS_SYSMENU, 0) << "no system menu";
}

TEST_F(Win32SettingDialog, FirstShowingIsCentredLaterOnesWhereItWasLeft) {
    RECT first{};
    openSettings([&first](TSettingForm& dialog) {
        first = OuterRect(dialog.handle());
        // Moved during the showing. The position must survive the closing, and the second showing
        // below must not centre the dialog again.
        SetWindowPos(dialog.handle(), nullptr, 12, 34, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Click(dialog.CancelButton());
    });
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(forms.main().handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    // Centring uses the whole screen, not the work area. On a screen from 0 to 1920 a dialog 300
    // wide starts at (1920 + 0 - 300) / 2 = 810. The maximum keeps a dialog larger than the screen
    // from starting beyond its left or top edge.
    EXPECT_EQ(first.left,
              std::max(screen.left, (screen.right + screen.left - (first.right - first.left)) / 2));
    EXPECT_EQ(first.top, std::max(screen.top, (screen.bottom + screen.top - (first.bottom - first.top)) / 2));
    openSettings([](TSettingForm& dialog) {
        const RECT again = OuterRect(dialog.handle());
        EXPECT_EQ(again.left, 12);
        EXPECT_EQ(again.top, 34);
        Click(dialog.CancelButton());
    });
}

// Uses its own forms because the fixture turns the countdown off. The delay of one second keeps
// running while the dialog is open.
TEST(Win32SettingCountdown, ExpiringWhileOpenEndsTheProgramAndDropsTheEdits) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=1\r\n");
    forms.create();
    forms.show();
    forms.onDialogShown([&forms](HWND) {
        SetWindowTextUtf8(forms.setting().AutoCloseTimeEdit(), "40");
        // Left open: the countdown, still running, ends the showing.
    });
    // This click returns once the countdown has ended the showing.
    Click(forms.main().SettingButton());
    EXPECT_FALSE(IsWindowVisible(forms.setting().handle()));
    EXPECT_FALSE(forms.pump()) << "the program is told to end";
    // The typed 40 was not confirmed with OK, so memory and file both keep 1. The frame lines
    // appear because the main window closed as well.
    EXPECT_EQ(forms.run.exitTime(), 1);
    EXPECT_EQ(forms.settings(),
              "[Setting]\r\nExitTime=1\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

}  // namespace
}  // namespace nixer::test
