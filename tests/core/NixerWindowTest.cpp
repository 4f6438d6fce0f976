/*
 * Drives NixerWindow and AboutDialog by calling their event handlers directly, then checks what
 * the fake view, file store, window system and opener recorded. The fixture's window and its run
 * share one set of fakes, so a test plants ini text, open windows or a write refusal there before
 * the handler that meets them. A window's life is followed in order: FormCreate reads and fits the
 * settings, shown() and FormShow make the first sweep, activated() looks at late keys, and
 * closing() comes before the save in FormClose. The About dialog reaches the main window only
 * through the ExitCountdown it is given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AboutDialog.h"
#include "BuildTexts.h"
#include "ConstDef.h"
#include "FakeServices.h"
#include "NixerWindow.h"
#include "RecordingNixerView.h"
#include "SettingsFile.h"

namespace nixer {
namespace {

using test::FakeFileStore;
using test::FixedKeyState;
using test::RecordingNixerView;
using test::RecordingOpener;
using test::RecordingWindowSystem;

using test::IniPath;

// FakeServices is a base class, so its fakes and its run exist before the members below are built
// from them.
class NixerWindowTest : public ::testing::Test, protected test::FakeServices {
protected:
    // Another run over the same fakes, with its own keys.
    std::unique_ptr<NixerRun> runWith(KeyState& otherKeys) {
        // Just the key state differs from the fixture's run; files, windows and notices are the
        // same objects, so ini text planted by a test is seen by this run too.
        return std::make_unique<NixerRun>(
            RunAdapters{windows, otherKeys, files, opener, location, folders, notices});
    }

    // Has to stay above the window: members are built in declaration order, and the window is
    // constructed with this view.
    RecordingNixerView view;
    NixerWindow window{view, run};
};

// Keys held at start: Shift and Ctrl each keep the countdown off, and a Wayland-like key state
// that learns them only at the first focus turns it off then.
class KeysOnlyAtFocus final : public KeyState {
public:
    bool shift = false;
    bool shiftHeld() override { return shift; }
    bool controlHeld() override { return false; }
    // Answering false is what makes the first activated() call matter: keys pressed at start are
    // looked at again there.
    bool knownAtStart() const override { return false; }
};

// Of the stored values, Left and Top are used as they are, Height=x is no number and the absent
// Width has no line, so these two fall back to the view's own 188 and 359.
TEST_F(NixerWindowTest, CreationReadsEachStoredValueWithTheWindowsOwnAsDefaultAndAppliesThemOnce) {
    files.files[IniPath] = "[Setting]\r\nExitTime=9\r\nLeft=-50\r\nHeight=x\r\nTop=12\r\n";
    // A second screen left of the first: the stored place already fits.
    view.workArea = {-1280, 0, 2560, 1024};
    window.FormCreate();
    EXPECT_EQ(view.caption, ConstDef::MainCaption);
    EXPECT_EQ(run.exitTime(), 9);
    EXPECT_EQ(view.bounds, (WindowBounds{-50, 12, 359, 188}));
    // The screen is asked for by the middle of the stored place, not its corner: -50 + 179 = 129
    // and 12 + 94 = 106, with halves rounded down.
    EXPECT_EQ(view.askedAt, (std::vector<DesktopPoint>{{-50 + 359 / 2, 12 + 188 / 2}}));
    // The place is applied once, and before the countdown starts.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"bounds", "timer on"}));
    EXPECT_EQ(view.intervalMs, 9000);
}

// A hand-edited place or size is fitted to the screen before the window takes it, and what is
// written at the end is the window's real place; a place that fits comes back byte for byte.
TEST_F(NixerWindowTest, StoredGeometryIsFittedToTheScreenItLandsOnAndTheRealPlaceWritten) {
    struct Row {
        const char* geometry;
        WindowBounds applied;
    };
    // Size is cut to the work area first, then the place is moved until the whole window fits.
    // Left=3000 becomes 1280 - 359 = 921 and Top=2000 becomes 1024 - 188 = 836, while a width of
    // 40000 shrinks to 1280 and leaves 0 as the only possible Left. The row of extreme values also
    // demands that adding Left and Width does not overflow.
    for (const Row& row :
         {Row{"Top=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n", {214, 171, 359, 188}},
          Row{"Top=0\r\nLeft=0\r\nWidth=1280\r\nHeight=1024\r\n", {0, 0, 1280, 1024}},
          Row{"Top=171\r\nLeft=214\r\nWidth=40000\r\nHeight=40000\r\n", {0, 0, 1280, 1024}},
          Row{"Top=2000\r\nLeft=3000\r\nWidth=359\r\nHeight=188\r\n", {921, 836, 359, 188}},
          // No window has a size of 0 or less: such a value reads as one that is no number does.
          Row{"Top=-2147483648\r\nLeft=2147483647\r\nWidth=2147483647\r\nHeight=-2147483648\r\n",
              {0, 0, 1280, 188}},
          Row{"Top=171\r\nLeft=214\r\nWidth=0\r\nHeight=0\r\n", {214, 171, 359, 188}},
          Row{"Top=171\r\nLeft=214\r\nWidth=-40000\r\nHeight=1\r\n", {214, 171, 359, 1}}}) {
        SCOPED_TRACE(row.geometry);
        const std::string stored = std::string("[Setting]\r\nExitTime=0\r\n") + row.geometry;
        files.files[IniPath] = stored;
        RecordingNixerView rowView;
        // A new view and window per row start from default bounds, while the shared run takes
        // ExitTime from the file again in FormCreate.
        NixerWindow rowWindow(rowView, run);
        rowWindow.FormCreate();
        EXPECT_EQ(rowView.bounds, row.applied);
        ASSERT_TRUE(rowWindow.closing());
        rowWindow.FormClose();
        const WindowBounds& b = row.applied;
        // The whole file is compared, so key order and line ends count as well; for the rows that
        // already fit, this text equals the stored one.
        EXPECT_EQ(files.files[IniPath], "[Setting]\r\nExitTime=0\r\nTop=" + std::to_string(b.top) +
                                            "\r\nLeft=" + std::to_string(b.left) +
                                            "\r\nWidth=" + std::to_string(b.width) +
                                            "\r\nHeight=" + std::to_string(b.height) + "\r\n");
    }
}

TEST_F(NixerWindowTest, CountdownStaysOffForShiftCtrlAndDelaysOfZeroOrLess) {
    struct Row {
        const char* ini;
        bool shift, control;
        std::int32_t interval;
    };
    // A held key leaves the interval at the default 5 s, 5000 ms, and only keeps the timer from
    // being enabled. A delay of zero or less gives an interval of 0, so -3 never turns into -3000.
    for (const Row& row : {Row{"", true, false, 5000}, Row{"", false, true, 5000},
                           Row{"[Setting]\nExitTime=0\n", false, false, 0},
                           Row{"[Setting]\nExitTime=-3\n", false, false, 0}}) {
        RecordingNixerView rowView;
        FixedKeyState rowKeys;
        rowKeys.shift = row.shift;
        rowKeys.control = row.control;
        files.files[IniPath] = row.ini;
        const std::unique_ptr<NixerRun> rowRun = runWith(rowKeys);
        // The window is a temporary that is gone after this statement; the checks below need
        // nothing but the view.
        NixerWindow(rowView, *rowRun).FormCreate();
        EXPECT_FALSE(rowView.timerEnabled) << row.ini << row.shift << row.control;
        EXPECT_EQ(rowView.intervalMs, row.interval) << row.ini;
    }
}

TEST_F(NixerWindowTest, KeysLearntAtTheFirstFocusTurnTheCountdownOffOnce) {
    KeysOnlyAtFocus late;
    const std::unique_ptr<NixerRun> lateRun = runWith(late);
    NixerWindow lateWindow(view, *lateRun);
    lateWindow.FormCreate();
    ASSERT_TRUE(view.timerEnabled);
    // This call uses up the one look at the keys, which is why Shift held at the next focus no
    // longer stops the countdown.
    lateWindow.activated();  // nothing held at the first focus
    EXPECT_TRUE(view.timerEnabled);
    late.shift = true;
    lateWindow.activated();  // only the first focus counts
    EXPECT_TRUE(view.timerEnabled);

    RecordingNixerView heldView;
    // The look at the keys is spent per start, so the held case needs a new run and window; here
    // Shift is down before the first focus.
    const std::unique_ptr<NixerRun> heldRun = runWith(late);
    NixerWindow heldWindow(heldView, *heldRun);
    heldWindow.FormCreate();
    heldWindow.activated();
    EXPECT_FALSE(heldView.timerEnabled);
    // Turning the countdown off clears the enabled state and leaves the interval as armed.
    EXPECT_EQ(heldView.intervalMs, 5000);
}

TEST_F(NixerWindowTest, FirstShowingSweepsThenFocusesExitOnceAndNotWhileMinimized) {
    windows.windows = {{1, "Start - Microsoft Internet Explorer"}};
    // A minimized showing is refused without being counted, so the next normal one is still the
    // first. After that one, shown() answers false and no second sweep is started.
    EXPECT_FALSE(window.shown(true));
    ASSERT_TRUE(window.shown(false));
    window.FormShow();
    EXPECT_FALSE(window.shown(false));
    EXPECT_EQ(
        view.lines,
        (std::vector<std::string>{"\xe2\x81\xa8Start - Microsoft Internet Explorer\xe2\x81\xa9 : Close."}));
    EXPECT_EQ(view.status, "1 Closed.");
    EXPECT_EQ(windows.closed, (std::vector<WindowId>{1}));
    // Focus moves to the exit button last, after the sweep has put its lines and status in the
    // view.
    EXPECT_EQ(view.calls.back(), "focus exit");
}

// The window's sweeps, at the first showing and from the button, each report their own listing.
TEST_F(NixerWindowTest, EachSweepReportsAFailedListingAndTheNextListsAgain) {
    struct Row {
        bool fails;
        const char* status;
        std::int32_t count;
    };
    windows.windows = {{1, "Start - Microsoft Internet Explorer"}};
    ASSERT_TRUE(window.shown(false));
    int sweep = 0;
    // Failure, success, failure: the middle row shows that a failed listing does not stick, the
    // last that the count falls back from 1 to 0 instead of keeping the earlier sweep's result.
    for (const Row& row : {Row{true, "Window list unavailable.", 0}, Row{false, "1 Closed.", 1},
                           Row{true, "Window list unavailable.", 0}}) {
        windows.listingFails = row.fails;
        // The first pass goes through the first showing and the later two through the button, so
        // both ways into a sweep are covered.
        if (sweep++ == 0) {
            window.FormShow();
        } else {
            window.NixerButtonClick();
        }
        EXPECT_EQ(view.status, row.status) << sweep;
        EXPECT_EQ(run.closedCount(), row.count) << sweep;
    }
    EXPECT_EQ(windows.listings, 3);
    EXPECT_EQ(view.lines.size(), 1u);
    // Window 1 was asked once in three sweeps, as a failed listing leaves nothing to ask.
    EXPECT_EQ(windows.closed, (std::vector<WindowId>{1}));
}

// A program ended at any moment leaves the old five keys or the new five, never a mix.
TEST_F(NixerWindowTest, ClosingWritesTheFiveKeysInOneReplacementOrNone) {
    const std::string old = "[Setting]\r\nExitTime=5\r\nTop=9\r\nLeft=9\r\nWidth=9\r\nHeight=9\r\n";
    files.files[IniPath] = old;
    // exitTime() hands out a reference, so this sets the value FormClose will save. FormCreate is
    // not called: the file's old values play no part in what is written.
    run.exitTime() = -7;
    view.bounds = {1, 2, 3, 4};
    ASSERT_TRUE(window.closing());
    window.FormClose();
    EXPECT_EQ(files.files[IniPath], "[Setting]\r\nExitTime=-7\r\nTop=2\r\nLeft=1\r\nWidth=3\r\nHeight=4\r\n");
    // One attempt for five keys is what rules out a half-updated file; a write per key would count
    // five.
    EXPECT_EQ(files.attempts, 1);

    files.files[IniPath] = old;
    // With no write allowed the save throws, and the old text must still be there unchanged.
    files.writesAllowed = 0;
    EXPECT_THROW(window.FormClose(), SettingsWriteError);
    EXPECT_EQ(files.files[IniPath], old);
}

// The program's end tells a failed save from a saved one, by the last close's own refusal.
TEST_F(NixerWindowTest, ClosingKeepsWhyTheSettingsWereNotSavedUntilAClosesSaves) {
    EXPECT_EQ(run.whyNotSaved(), "");
    files.writesAllowed = 0;
    EXPECT_THROW(window.FormClose(), SettingsWriteError);
    // The reason is kept in the run before the exception leaves FormClose, so it can still be read
    // after the window's handler has ended.
    EXPECT_EQ(run.whyNotSaved(), "Unable to write to " + IniPath);
    // A value of -1 lifts the limit, and the next successful save then clears the kept reason.
    files.writesAllowed = -1;
    window.FormClose();
    EXPECT_EQ(run.whyNotSaved(), "");
}

TEST_F(NixerWindowTest, ClosingStopsTheCountdownAndAnEndingSessionSavesNothing) {
    view.timerEnabled = true;
    EXPECT_TRUE(window.closing());
    EXPECT_FALSE(view.timerEnabled);
    // From here closing() answers false, which tells its caller not to go on to FormClose and its
    // save.
    window.endSession();
    EXPECT_FALSE(window.closing());
}

TEST_F(NixerWindowTest, ButtonsAndTimerReachTheirWindows) {
    window.SettingButtonClick();
    window.AboutButtonClick();
    window.ExitButtonClick();
    // The timer asks the view to close just as the exit button does, so a run ended by the
    // countdown takes the same closing path.
    window.ExitTimerTimer();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"settings", "about", "close", "close"}));
}

class RecordingAboutView final : public AboutView {
public:
    void setVersionText(const std::string& text) override { version = text; }
    void setCopyrightText(const std::string& text) override { copyright = text; }
    void focusOkButton() override { ++focused; }
    std::string version, copyright;
    int focused = 0;
};

class ThrowingOpener final : public AddressOpener {
public:
    void open(const std::string&) override { throw std::runtime_error("no browser"); }
};

TEST(AboutDialogTest, EveryShowingFocusesOkAndStopsTheMainCountdown) {
    RecordingAboutView view;
    RecordingNixerView mainWindow;
    RecordingOpener opener;
    FixedKeyState keys;
    ExitCountdown countdown;
    // Arming is how the countdown learns which view's timer to stop; the dialog itself is never
    // handed mainWindow.
    countdown.arm(mainWindow, 5, keys);
    AboutDialog about(view, &countdown, opener);
    about.FormCreate();
    EXPECT_EQ(view.version, ConstDef::AboutVersionCaption);
    mainWindow.timerEnabled = true;
    for (int showing = 1; showing <= 2; ++showing) {
        about.FormShow();
        EXPECT_EQ(view.focused, showing);
        EXPECT_FALSE(mainWindow.timerEnabled);
    }
}

TEST(AboutDialogTest, LinksOpenTheirAddressesAndAFailingOpenerIsIgnored) {
    RecordingAboutView view;
    RecordingOpener opener;
    // A null countdown is allowed: FormShow then has no timer to stop and must not use the
    // pointer.
    AboutDialog about(view, nullptr, opener);
    about.FormShow();
    about.URLAddressLabelClick();
    about.MailAddressLabelClick();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{BuildTexts::HomePageAddress,
                                                       std::string("mailto:") + BuildTexts::MailAddress}));
    ThrowingOpener failing;
    AboutDialog failingAbout(view, nullptr, failing);
    // The opener's exception has to be caught inside the click handler, so a missing browser does
    // not reach the caller.
    EXPECT_NO_THROW(failingAbout.URLAddressLabelClick());
}

}  // namespace
}  // namespace nixer
