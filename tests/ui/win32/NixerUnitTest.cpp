/*
 * Runs the main window through real Win32 messages and checks its log, status text, focus,
 * settings text and end. A test builds a Win32Forms, fills in its window list, held keys, write
 * limit or settings text, and then calls create() and, where the window must be visible, show().
 * After that it clicks buttons or sends keys and system messages. The result of pump() tells
 * whether the program was told to quit: false means it was. Tests that close the window also read
 * settings(), because closing is what writes the frame there. Many start with ExitTime=0 so that
 * the countdown cannot close the window halfway through.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BuildTexts.h"
#include "CommonControls.h"
#include "DialogTemplate.h"
#include "Win32Forms.h"
#include "WindowDesign.h"

namespace nixer::test {
namespace {

// The frame lines expected in the settings when nothing was stored and the window was not moved.
// Tests append them to the ExitTime line and compare the whole text, so the key order and the CRLF
// endings count too.
constexpr const char* DesignGeometry = "Top=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n";

TEST(Win32MainWindow, ShowingSweepsLogsCountsAndFocusesExit) {
    Win32Forms forms;
    // Windows 11 and 13 carry the browser's name in their titles and 12 does not, so a sweep must
    // pick two of three. The Japanese title also checks that text outside ASCII reaches the log
    // unchanged.
    forms.windows.windows = {{11, "Start - Microsoft Internet Explorer"},
                             {12, "Notes"},
                             {13, "日本語 - Microsoft Internet Explorer"}};
    forms.create();
    EXPECT_EQ(TextOf(forms.main().handle()), "Nixer Version " NIXER_VERSION_TEXT);
    EXPECT_TRUE(forms.windows.closed.empty()) << "nothing is swept before the window is shown";

    forms.show();
    EXPECT_EQ(forms.windows.closed, (std::vector<WindowId>{11, 13}));
    // U+2068 and U+2069 are Unicode's first strong isolate and pop directional isolate. Around a
    // title they keep right-to-left text in it from reordering the rest of the log line.
    EXPECT_EQ(TextOf(forms.main().IEMemo()),
              "\u2068Start - Microsoft Internet Explorer\u2069 : Close.\r\n"
              "\u2068日本語 - Microsoft Internet Explorer\u2069 : Close.\r\n");
    EXPECT_EQ(forms.main().statusText(), "2 Closed.");
    EXPECT_EQ(GetFocus(), forms.main().ExitButton());

    Click(forms.main().NixerButton());
    // The list still holds the windows already swept, so the second sweep finds 11 and 13 again.
    // The record of closings grows from 2 to 4 while the status text counts the latest sweep
    // alone.
    EXPECT_EQ(forms.windows.closed.size(), 4u);
    EXPECT_EQ(forms.main().statusText(), "2 Closed.");
    // With the list empty a sweep finds nothing, which gives a message of its own instead of "0
    // Closed.".
    forms.windows.windows.clear();
    Click(forms.main().NixerButton());
    EXPECT_EQ(forms.main().statusText(), "Internet Explorer Not Found.");
    EXPECT_TRUE(forms.errors.empty());
}

TEST(Win32Windows, EveryControlWithAHintShowsItAsATooltipAndNoOtherDoes) {
    Win32Forms forms;
    forms.create();
    TNixerForm& main = forms.main();
    TSettingForm& setting = forms.setting();
    TAboutForm& about = forms.about();
    // Each window's hints as its design table has them, control by control.
    const std::pair<HWND, const Design::Window*> windows[] = {
        {main.handle(), &Design::MainWindow},
        {setting.handle(), &Design::SettingWindow},
        {about.handle(), &Design::AboutWindow},
    };
    for (const auto& [window, design] : windows) {
        // Comparing whole maps works in both directions: a hint that is missing from the window
        // and a tooltip the design does not have both make them differ.
        std::map<HWND, std::string> expected;
        for (const Design::Control& c : design->controls) {
            if (!c.hint.empty())
                expected[GetDlgItem(window, ControlId(*design, c.name))] = std::string(Tr(c.hint));
        }
        EXPECT_EQ(HintsOf(window), expected) << design->name;
    }
    // Fixed counts back up the comparison above, which would still pass if the design table and
    // the window had both lost their hints.
    EXPECT_EQ(HintsOf(main.handle()).size(), 5u);
    EXPECT_EQ(HintsOf(setting.handle()).size(), 2u);
    EXPECT_EQ(HintsOf(about.handle()).size(), 2u);
    EXPECT_EQ(HintsOf(about.handle()).count(about.URLAddressLabel()), 1u);
    // Disabled, a control still shows its hint: the window beneath it has it over its area.
    for (HWND window : {main.handle(), setting.handle(), about.handle()}) {
        for (const auto& [control, hint] : HintsOf(window)) {
            EXPECT_EQ(HintOverArea(window, control), hint) << hint;
        }
    }
}

TEST(Win32MainWindow, IsSizeableWithCloseBoxOnlyAReadOnlyUnwrappedLogAndASimpleStatusBar) {
    Win32Forms forms;
    forms.create();
    TNixerForm& main = forms.main();
    const LONG_PTR frame = GetWindowLongPtrW(main.handle(), GWL_STYLE);
    EXPECT_EQ(frame & (WS_THICKFRAME | WS_SYSMENU | WS_CAPTION), WS_THICKFRAME | WS_SYSMENU | WS_CAPTION);
    // The caption has its close box through WS_SYSMENU; with both of these bits clear there is no
    // minimize or maximize box beside it. Tests can still minimize the window through ShowWindow.
    EXPECT_EQ(frame & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    const LONG_PTR log = GetWindowLongPtrW(main.IEMemo(), GWL_STYLE);
    // Without a horizontal scroll style a multi-line edit wraps; ES_AUTOHSCROLL keeps lines whole.
    EXPECT_EQ(log & (ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL),
              ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL);
    EXPECT_EQ(log & (WS_HSCROLL | WS_VSCROLL), 0);
    // In simple mode a status bar shows one text across its whole width instead of separate parts.
    EXPECT_TRUE(SendMessageW(main.StatusBar(), SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(GetWindowLongPtrW(main.StatusBar(), GWL_STYLE) & SBARS_SIZEGRIP, SBARS_SIZEGRIP);
    // DM_GETDEFID answers with the default button's id in the low word and the DC_HASDEFID flag in
    // the high word, so the flag has to be cut off before the id is looked up.
    EXPECT_EQ(GetDlgItem(main.handle(), LOWORD(SendMessageW(main.handle(), DM_GETDEFID, 0, 0))),
              main.ExitButton());
    for (const Design::Control& c : Design::MainWindow.controls) {
        if (c.kind == Design::Kind::Button) {
            EXPECT_EQ(TextOf(GetDlgItem(main.handle(), ControlId(Design::MainWindow, c.name))),
                      Tr(c.caption));
        }
    }
    EXPECT_EQ(TextOf(main.ExitButton()), Tr(Design::MainWindow.at("ExitButton").caption));
    // The log keeps a text box's white background although it is read-only.
    HDC dc = CreateCompatibleDC(nullptr);
    // A read-only edit asks its parent for colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT, so
    // the window has to answer this message for the log. Sending it directly with a memory DC gets
    // the brush without painting anything.
    const auto brush = SendMessageW(main.handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(main.IEMemo()));
    // GetSysColorBrush hands out a brush that the system owns, so the handles can be compared
    // directly and the brush must not be deleted here.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW));
    DeleteDC(dc);
}

TEST(Win32MainWindow, ExitWritesTheFiveKeysAndEndsTheProgram) {
    // No settings are given, so the ExitTime=5 expected below is the default, written out together
    // with the frame.
    Win32Forms forms;
    forms.create();
    forms.show();
    Click(forms.main().ExitButton());
    EXPECT_FALSE(forms.pump()) << "the message loop is told to end";
    EXPECT_EQ(forms.settings(), std::string("[Setting]\r\nExitTime=5\r\n") + DesignGeometry);
    EXPECT_FALSE(IsWindowVisible(forms.main().handle()));
}

// One stored frame and the outer frame it must lead to. Keys left out of `stored` fall back to the
// design's values, and `expected` is a function because the fitted cases depend on the screen the
// test runs on.
struct GeometryCase {
    const char* name;
    const char* stored;
    RECT (*expected)(const RECT& work);  // left, top, right, bottom, given the screen's work area
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in messages
    // instead of the bytes of the struct.
    friend void PrintTo(const GeometryCase& row, std::ostream* out) { *out << row.name; }
};

class Win32MainWindowGeometry : public testing::TestWithParam<GeometryCase> {};

// A stored place and size that fit are taken and written back as they were; a hand-edited one
// too large or off the screen is fitted to the screen's work area, and where the window really
// was is what is written.
TEST_P(Win32MainWindowGeometry, StoredGeometryIsFittedToTheScreenAndTheRealFrameWrittenBack) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    // The rows rely on these limits. The screen must contain the "moved" frame, which reaches 530
    // by 340, and must end before 3000 by 2000, or the row beyond the right and bottom would not
    // be off the screen at all.
    ASSERT_TRUE(work.left <= 30 && work.top <= 40 && work.right >= 530 && work.bottom >= 340 &&
                work.right < 3000 && work.bottom < 2000)
        << work.right << "x" << work.bottom;
    Win32Forms forms;
    // ExitTime=0 keeps the countdown off, so the close sent below is what ends the window.
    forms.setSettings(std::string("[Setting]\r\nExitTime=0\r\n") + GetParam().stored);
    forms.create();
    forms.show();
    const RECT outer = OuterRect(forms.main().handle());
    const RECT want = GetParam().expected(work);
    EXPECT_EQ(outer.left, want.left);
    EXPECT_EQ(outer.top, want.top);
    EXPECT_EQ(outer.right, want.right);
    EXPECT_EQ(outer.bottom, want.bottom);
    // The frame is written on closing, so the window has to be closed before the settings are
    // read.
    SendMessageW(forms.main().handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    forms.pump();
    const std::string written = forms.settings();
    // Position and size are stored, not the right and bottom edges: "moved" has edges 30 and 530
    // and must give Width=500.
    for (const std::string& line : {"Top=" + std::to_string(want.top), "Left=" + std::to_string(want.left),
                                    "Width=" + std::to_string(want.right - want.left),
                                    "Height=" + std::to_string(want.bottom - want.top)}) {
        // The line end is part of the search, so that an expected Top=17 could not be found inside
        // Top=171.
        EXPECT_NE(written.find(line + "\r\n"), std::string::npos) << line << " in " << written;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32MainWindowGeometry,
    testing::Values(
        GeometryCase{"none", "",
                     [](const RECT&) {
                         // Nothing stored: left 214, top 171 and the design size of 359 by 188,
                         // which puts the right edge at 573 and the bottom at 359.
                         return RECT{214, 171, 214 + 359, 171 + 188};
                     }},
        GeometryCase{"moved", "Top=40\r\nLeft=30\r\nWidth=500\r\nHeight=300\r\n",
                     [](const RECT&) {
                         return RECT{30, 40, 530, 340};
                     }},
        GeometryCase{"tiny", "Top=10\r\nLeft=20\r\nWidth=60\r\nHeight=30\r\n",
                     [](const RECT&) {
                         // A frame this small is taken as it is, with no minimum size applied: 20
                         // + 60 = 80 and 10 + 30 = 40.
                         return RECT{20, 10, 80, 40};
                     }},
        GeometryCase{"offscreen", "Top=-900\r\nLeft=-2000\r\n",
                     [](const RECT& work) {
                         // Left and top are raised to the corner of the work area. The size was
                         // not stored and stays 359 by 188.
                         return RECT{work.left, work.top, work.left + 359, work.top + 188};
                     }},
        GeometryCase{"beyondTheRightAndBottom", "Top=2000\r\nLeft=3000\r\n",
                     [](const RECT& work) {
                         // The window is moved back until its right and bottom edges touch those
                         // of the work area, again without a change in size.
                         return RECT{work.right - 359, work.bottom - 188, work.right, work.bottom};
                     }},
        GeometryCase{"huge", "Width=40000\r\nHeight=40000\r\n", [](const RECT& work) { return work; }},
        GeometryCase{"largest",
                     "Top=2147483647\r\nLeft=-2147483648\r\nWidth=2147483647\r\nHeight=2147483647\r\n",
                     [](const RECT& work) { return work; }},
        GeometryCase{"onlyWidth", "Width=420\r\n",
                     [](const RECT&) {
                         // Keys are read independently: the stored width is used while the other
                         // three values come from the design, giving a right edge of 214 + 420 =
                         // 634.
                         return RECT{214, 171, 214 + 420, 171 + 188};
                     }}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// The window moved to a screen of another density (the frame the system then suggests is the same
// frame at that density), left there as it is or minimized, and closed: the frame is stored in
// the units of the 96-dpi design, so the file reads the same at every density.
struct DensityGeometryCase {
    const char* name;
    UINT dpi;
    bool minimized;
    friend void PrintTo(const DensityGeometryCase& row, std::ostream* out) { *out << row.name; }
};

class Win32MainWindowDensityGeometry : public testing::TestWithParam<DensityGeometryCase> {};

// A round trip: the settings after closing must equal the text that was loaded, character for
// character, although the window had a scaled frame in between.
TEST_P(Win32MainWindowDensityGeometry, TheFrameIsStoredIn96DpiUnits) {
    // Odd numbers are used so that scaling has to round. At 144 dpi the left edge 31 becomes 46.5,
    // rounded to 47, and 47 * 96 / 144 = 31.3 returns to 31. The width 501 becomes 752 and then
    // 501.3, so 501.
    const std::string stored = "[Setting]\r\nExitTime=0\r\nTop=40\r\nLeft=31\r\nWidth=501\r\nHeight=299\r\n";
    Win32Forms forms;
    forms.setSettings(stored);
    forms.create();
    forms.show();
    HWND window = forms.main().handle();
    const UINT dpi = GetParam().dpi;
    // The right and bottom edges are built from the scaled size and not scaled themselves.
    // Rounding an edge on its own could make the width differ by one pixel from the scaled 501.
    RECT suggested{MulDiv(31, dpi, 96), MulDiv(40, dpi, 96), 0, 0};
    suggested.right = suggested.left + MulDiv(501, dpi, 96);
    suggested.bottom = suggested.top + MulDiv(299, dpi, 96);
    // The message carries the new density in both words of wParam and the suggested frame in
    // lParam. It is sent, not posted, so `suggested` is still alive while the window reads it.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    // While minimized, a window's current rectangle is not its normal frame. These rows pass if
    // the frame it would be restored to is what gets stored.
    if (GetParam().minimized) {
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(window));
    }
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(forms.pump());
    EXPECT_EQ(forms.settings(), stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, Win32MainWindowDensityGeometry,
                         testing::Values(DensityGeometryCase{"At96", 96, false},
                                         DensityGeometryCase{"At96Minimized", 96, true},
                                         DensityGeometryCase{"At120Minimized", 120, true},
                                         DensityGeometryCase{"At144", 144, false},
                                         DensityGeometryCase{"At144Minimized", 144, true},
                                         DensityGeometryCase{"At192", 192, false}),
                         [](const testing::TestParamInfo<DensityGeometryCase>& info) {
                             return std::string(info.param.name);
                         });

// The stored ExitTime, the keys held at the start, and the timer state expected from them.
// `exitTime` is text because it goes into the settings as it stands.
struct CountdownCase {
    const char* name;
    const char* exitTime;
    bool shift;
    bool control;
    bool enabled;
    std::int32_t intervalMs;
    friend void PrintTo(const CountdownCase& row, std::ostream* out) { *out << row.name; }
};

class Win32MainWindowCountdown : public testing::TestWithParam<CountdownCase> {};

TEST_P(Win32MainWindowCountdown, IsArmedAtCreationUnlessOffOrAKeyIsHeld) {
    Win32Forms forms;
    forms.setSettings(std::string("[Setting]\r\nExitTime=") + GetParam().exitTime + "\r\n");
    // The keys must be set before create(), since the countdown is armed or left off there; this
    // test does not show the window.
    forms.keys.shift = GetParam().shift;
    forms.keys.control = GetParam().control;
    forms.create();
    EXPECT_EQ(forms.main().exitTimerEnabled(), GetParam().enabled);
    EXPECT_EQ(forms.main().exitTimerInterval(), GetParam().intervalMs);
}

// ExitTime counts seconds and the interval milliseconds, so 3 gives 3000. Zero and negative values
// both give interval 0 with the timer off. With Shift or Control held the timer is off too, but
// its interval reads 5000 although 3 is stored: the stored time was not applied.
INSTANTIATE_TEST_SUITE_P(Cases, Win32MainWindowCountdown,
                         testing::Values(CountdownCase{"default", "5", false, false, true, 5000},
                                         CountdownCase{"three", "3", false, false, true, 3000},
                                         CountdownCase{"zero", "0", false, false, false, 0},
                                         CountdownCase{"negative", "-4", false, false, false, 0},
                                         CountdownCase{"shift", "3", true, false, false, 5000},
                                         CountdownCase{"control", "3", false, true, false, 5000}),
                         [](const testing::TestParamInfo<CountdownCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Win32MainWindow, CountdownClosesTheWindowAndSavesBeforeTheProgramEnds) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=1\r\n");
    forms.create();
    forms.show();
    // This waits for the real timer. The 15 seconds are an upper limit for slow machines, not the
    // expected duration.
    ASSERT_TRUE(forms.runUntilQuit(15000)) << "the countdown of one second ended the program";
    EXPECT_EQ(forms.settings(), std::string("[Setting]\r\nExitTime=1\r\n") + DesignGeometry);
}

// Exit is the default button, so an Enter that the log did not keep would press it and close the
// window.
TEST(Win32MainWindow, EscDoesNothingAndTheLogKeepsEnterForItself) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=0\r\n");
    forms.create();
    forms.show();
    HWND window = forms.main().handle();
    PressKey(window, forms.main().ExitButton(), VK_ESCAPE);
    PressKey(window, forms.main().IEMemo(), VK_RETURN);
    EXPECT_TRUE(forms.pump());
    // The text loaded at the start has no Top line and closing adds one, so its absence shows that
    // no close took place.
    EXPECT_TRUE(forms.settings().find("Top=") == std::string::npos) << "the window never closed";
}

// A key pressed with the focus on one of the main window's controls, as the keyboard sends it
// (Alt held: a system key), through the dialog manager as the program's own loop does; and whether
// that closes the window, which saves the settings and ends the program.
struct ClosingKeyCase {
    const char* name;
    // A pointer to the getter, not a window handle: the table of rows is built before a form
    // exists, and the handle can be asked for only after create().
    HWND (TNixerForm::*control)() const;
    bool alt;
    WPARAM key;
    bool closes;
    friend void PrintTo(const ClosingKeyCase& row, std::ostream* out) { *out << row.name; }
};

class Win32MainWindowClosingKeys : public testing::TestWithParam<ClosingKeyCase> {};

TEST_P(Win32MainWindowClosingKeys, OnlyTheWindowsOwnCloseKeysCloseIt) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=0\r\n");
    forms.create();
    forms.show();
    HWND window = forms.main().handle();
    HWND target = (forms.main().*GetParam().control)();
    // With lParam TRUE, wParam is the control to focus. Unlike a bare SetFocus, the message also
    // lets the dialog manager update which button is the default.
    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
    ASSERT_EQ(GetFocus(), target);
    // Alt+F4 closes a window through default processing of the system key message, which turns it
    // into SC_CLOSE. A plain WM_KEYDOWN with F4 would not do that.
    const UINT down = GetParam().alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const UINT up = GetParam().alt ? WM_SYSKEYUP : WM_KEYUP;
    const LPARAM altDown = GetParam().alt ? LPARAM{1} << 29 : 0;  // the context code: Alt is held
    // Posted, so that the pair passes through the message queue and the dialog manager in
    // PumpDialog. Sent messages would go straight to the control and skip the handling under test.
    // The 1 is the repeat count.
    PostMessageW(target, down, GetParam().key, 1 | altDown);
    // Bits 30 and 31 say that the key was down before and is now being released, and the lowest
    // bit is the repeat count of one.
    PostMessageW(target, up, GetParam().key, static_cast<LPARAM>(0xC0000001u) | altDown);
    PumpDialog(window);
    // Two signs of a close must agree: the quit seen by pump() and the Top line that closing
    // writes.
    EXPECT_EQ(forms.pump(), !GetParam().closes);
    EXPECT_EQ(forms.settings().find("Top=") != std::string::npos, GetParam().closes) << forms.settings();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32MainWindowClosingKeys,
    testing::Values(ClosingKeyCase{"EscInTheLog", &TNixerForm::IEMemo, false, VK_ESCAPE, false},
                    ClosingKeyCase{"EscOnNixer", &TNixerForm::NixerButton, false, VK_ESCAPE, false},
                    ClosingKeyCase{"EscOnSetting", &TNixerForm::SettingButton, false, VK_ESCAPE, false},
                    ClosingKeyCase{"EscOnAbout", &TNixerForm::AboutButton, false, VK_ESCAPE, false},
                    ClosingKeyCase{"EscOnExit", &TNixerForm::ExitButton, false, VK_ESCAPE, false},
                    ClosingKeyCase{"AltF4InTheLog", &TNixerForm::IEMemo, true, VK_F4, true},
                    ClosingKeyCase{"AltF4OnNixer", &TNixerForm::NixerButton, true, VK_F4, true}),
    [](const testing::TestParamInfo<ClosingKeyCase>& info) { return std::string(info.param.name); });

// The close box and the system menu's Close both send the system command.
TEST(Win32MainWindow, TheSystemMenusCloseClosesItWithTheFocusInTheLog) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=0\r\n");
    forms.create();
    forms.show();
    HWND window = forms.main().handle();
    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(forms.main().IEMemo()), TRUE);
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(forms.pump());
    EXPECT_NE(forms.settings().find("Top="), std::string::npos) << forms.settings();
}

TEST(Win32MainWindow, EnterPressesTheFocusedButtonOtherwiseExit) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=0\r\n");
    // One matching window makes each sweep add one closing: the first comes from show(), the
    // second from Enter on Nixer, which gives the 2 expected below.
    forms.windows.windows = {{21, "Microsoft Internet Explorer"}};
    forms.create();
    forms.show();
    HWND window = forms.main().handle();
    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(forms.main().NixerButton()), TRUE);
    PressKey(window, forms.main().NixerButton(), VK_RETURN);
    EXPECT_EQ(forms.windows.closed.size(), 2u) << "Enter on Nixer sweeps again";
    // Still running, so Enter went to the focused button and not to Exit, the default one.
    EXPECT_TRUE(forms.pump());

    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(forms.main().ExitButton()), TRUE);
    PressKey(window, forms.main().ExitButton(), VK_RETURN);
    EXPECT_FALSE(forms.pump()) << "Enter on Exit ends the program";
}

TEST(Win32MainWindow, TabGoesFromTheLogThroughTheButtonsInOrder) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=0\r\n");
    forms.create();
    forms.show();
    TNixerForm& main = forms.main();
    // The log stands at both ends of the list, so the last step checks that Tab wraps from Exit
    // back to the start.
    const std::vector<HWND> order{main.IEMemo(),      main.NixerButton(), main.SettingButton(),
                                  main.AboutButton(), main.ExitButton(),  main.IEMemo()};
    SendMessageW(main.handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(main.IEMemo()), TRUE);
    for (std::size_t step = 1; step < order.size(); ++step) {
        // The key goes to whichever control has the focus at that moment, because the previous Tab
        // has moved it.
        PressKey(main.handle(), GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), order[step]) << "after " << step << " Tab presses";
    }
}

TEST(Win32MainWindow, LoggingOffEndsWithoutSaving) {
    Win32Forms forms;
    forms.create();
    forms.show();
    HWND window = forms.main().handle();
    // A nonzero answer agrees to the end of the session; the WM_ENDSESSION that follows with TRUE
    // then confirms that it is ending.
    EXPECT_TRUE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    // Whatever closes the window afterwards, nothing is written.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(forms.pump());
    // Refused writes are counted as attempts as well, so zero means that no write was even tried.
    EXPECT_EQ(forms.files.attempts, 0);
}

TEST(Win32MainWindow, ARefusedWriteAtCloseIsReportedAndTheProgramStillEnds) {
    Win32Forms forms;
    // Zero makes the very first write fail. It is set before the close because that is when the
    // settings are written.
    forms.files.writesAllowed = 0;
    forms.create();
    forms.show();
    Click(forms.main().ExitButton());
    EXPECT_FALSE(forms.pump());
    // An error is recorded as a pair of title and text. Exactly one is expected, and its text must
    // name the settings file.
    ASSERT_EQ(forms.errors.size(), 1u);
    EXPECT_EQ(forms.errors[0].first, "Nixer Version " NIXER_VERSION_TEXT);
    EXPECT_NE(forms.errors[0].second.find(Win32Forms::SettingsPath), std::string::npos)
        << forms.errors[0].second;
    EXPECT_EQ(forms.files.attempts, 1) << "the first refused write ends the close's writing";
}

TEST(Win32MainWindow, StartedMinimizedSweepsOnlyWhenRestored) {
    Win32Forms forms;
    forms.setSettings("[Setting]\r\nExitTime=0\r\n");
    forms.windows.windows = {{31, "x Microsoft Internet Explorer"}};
    forms.create();
    // Shown minimized and without activation, the window counts as not yet shown, so the sweep is
    // put off until it is restored.
    forms.show(SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(forms.windows.closed.empty());
    ShowWindow(forms.main().handle(), SW_RESTORE);
    forms.pump();
    EXPECT_EQ(forms.windows.closed, (std::vector<WindowId>{31}));
    // A second round of minimizing and restoring must not start another sweep, although window 31
    // is still in the list.
    ShowWindow(forms.main().handle(), SW_MINIMIZE);
    ShowWindow(forms.main().handle(), SW_RESTORE);
    forms.pump();
    EXPECT_EQ(forms.windows.closed.size(), 1u) << "only the first showing sweeps";
}

}  // namespace
}  // namespace nixer::test
