/*
 * Runs window listing and close requests against a real headless sway with real client programs.
 * Each fixture test has its own compositor, connection and clients: it starts clients, waits until
 * the compositor lists their titles, then runs a sweep, the built program or hand-made requests,
 * and judges the outcome by processes, listings and recorded output. The wait has to come first,
 * since a started program shows its window only some time later. The last test needs no compositor
 * and checks what a failed connection reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

#include "BrowserSweep.h"
#include "ConsoleRuns.h"
#include "DesktopAdapters.h"
#include "HeadlessSway.h"
#include "NativeClient.h"
#include "RecordingCloses.h"
#include "RecordingSweepView.h"
#include "RefusedCloseCheck.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "Wait.h"
#include "WaylandWindowSystem.h"
#include "WindowListing.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::WaitUntil;

// An upper bound for one wait, not for a whole test: a test with several waits can take a multiple
// of it before it fails.
constexpr auto ClientLimit = 20s;

using test::ReadIfThere;

using RecordingView = test::RecordingSweepView;

using test::RecordingCloses;

// Foot and QtWindow get their command from NativeClientCommand; XTerm is an X client and reaches
// sway through XWayland.
enum class Client { Foot, QtWindow, XTerm };

// Left to their destructors the members would go in reverse order, the temporary folder first and
// the compositor last, so TearDown releases them explicitly in the order they need.
class WaylandDesktopTest : public ::testing::Test {
protected:
    std::unique_ptr<test::HeadlessSway> sway;
    std::unique_ptr<WaylandWindowSystem> windows;
    // Held by pointer so that the references start() returns stay valid when a later start() makes
    // the vector grow.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    test::TempDir temp;

    // A failed ASSERT here skips the test body, but TearDown still runs and may find `windows`
    // empty.
    void SetUp() override {
        sway = std::make_unique<test::HeadlessSway>();
        ASSERT_TRUE(sway->failure().empty()) << sway->failure();
        WaylandWindowSystem::Probe probe;
        windows = WaylandWindowSystem::open(sway->waylandDisplay().c_str(), probe);
        ASSERT_TRUE(windows) << probe.whyNot;
        EXPECT_TRUE(probe.displayReached);
        EXPECT_TRUE(probe.protocolOffered);
    }

    void TearDown() override {
        // Clients end while their compositor is still there, and the connection closes before the
        // compositor it talks to. Each step does nothing on an empty member, so this also works
        // after a failed SetUp or after a test that has already dropped the compositor.
        clients.clear();
        windows.reset();
        sway.reset();
    }

    // Returns as soon as the process is created, so callers follow it with waitListed(). `report`
    // is not used for XTerm.
    ChildProcess& start(Client kind, const std::string& title, const std::string& report = {}) {
        std::vector<std::string> env = sway->clientEnvironment();
        std::vector<std::string> argv;
        switch (kind) {
            case Client::Foot:
                argv = test::NativeClientCommand(test::NativeClient::Foot, title, report, env);
                break;
            case Client::QtWindow:
                argv = test::NativeClientCommand(test::NativeClient::QtWindow, title, report, env);
                break;
            case Client::XTerm:
                // XWayland admits only clients of the user it runs as.
                argv = sway->asCompositorUser();
                // Appended, so that whatever asCompositorUser() gives stays in front of the
                // command. `cat` waits for terminal input, which keeps the xterm open until its
                // window is closed.
                argv.insert(argv.end(), {"xterm", "-T", title, "-e", "cat"});
                break;
        }
        // All clients of a test write to the same log, so clientLog() in a failure message covers
        // every one of them.
        clients.push_back(std::make_unique<ChildProcess>(argv, env, temp.file("clients.log")));
        return *clients.back();
    }

    std::vector<std::string> titles() { return test::ListedTitles(*windows); }
    bool listed(const std::string& title) { return test::Listed(*windows, title); }

    bool waitListed(const std::vector<std::string>& wanted) {
        return test::WaitListed(*windows, wanted, ClientLimit);
    }

    // Takes a fresh listing and gives the first window with exactly this title, so titles within a
    // test must differ for the answer to be definite.
    std::optional<WindowId> idOf(const std::string& title) {
        for (const TopLevelWindow& window : test::ListedWindows(*windows)) {
            if (window.title == title) return window.id;
        }
        return std::nullopt;
    }

    std::string clientLog() const { return ReadIfThere(temp.file("clients.log")); }
};

// `matches` is written by hand for each row instead of being computed, so the expectation does not
// depend on the matching code under test.
struct WindowCase {
    Client kind;
    std::string title;
    bool matches;
};

// The real program as a native Wayland client: it sweeps, ends by itself after its delay and
// saves its settings, every time (its toolkit's own teardown must not keep it alive).
TEST_F(WaylandDesktopTest, NixerSweepsEndsByItselfAndSavesItsSettings) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // A title of its own for each run, so that a window left from the run before cannot
        // satisfy the wait.
        const std::string title = "Run " + std::to_string(run) + " - Microsoft Internet Explorer";
        ChildProcess& browser = start(Client::Foot, title);
        ASSERT_TRUE(waitListed({title})) << clientLog();

        // A fresh folder for each run (app0, app1, app2), so the settings checked below cannot
        // come from an earlier one.
        const std::string dir = temp.file("app" + std::to_string(run) + "/");
        std::filesystem::create_directory(dir);
        std::filesystem::copy_file(NIXER_EXECUTABLE, dir + "Nixer");
        { std::ofstream(dir + "Nixer.ini", std::ios::binary) << "[Setting]\r\nExitTime=1\r\n"; }
        std::vector<std::string> env = sway->clientEnvironment();
        // Keeps Qt on its Wayland platform; otherwise it could pick X11 through XWayland and the
        // native path would go untested.
        env.push_back("QT_QPA_PLATFORM=wayland");
        ChildProcess nixer({dir + "Nixer"}, env, temp.file("nixer.log"));

        // A browser that stays is only noted, but Nixer must have ended before its settings file
        // is read, hence the ASSERT after this.
        EXPECT_TRUE(browser.waitForExit(ClientLimit)) << "the matching window's program did not end";
        ASSERT_TRUE(nixer.waitForExit(ClientLimit)) << "Nixer did not end by itself\n"
                                                    << ReadIfThere(temp.file("nixer.log"));
        const std::string ini = ReadIfThere(dir + "Nixer.ini");
        // The file started with ExitTime alone, so the four geometry keys show that the program
        // wrote it, and ExitTime=1 shows that the given value survived.
        for (const char* key : {"ExitTime=1\r\n", "Top=", "Left=", "Width=", "Height="})
            EXPECT_NE(ini.find(key), std::string::npos) << key << " missing from\n" << ini;
    }
}

// The console form on sway: the wlroots list is chosen as for the window, the matching window is
// listed and then closed, the near miss stays, and each run's status says so.
TEST_F(WaylandDesktopTest, ConsoleFormListsAndClosesWithItsStatus) {
    const std::string match = "Welcome - Microsoft Internet Explorer";
    // Lacks only the final "r" of the phrase.
    const std::string nearMiss = "Microsoft Internet Explore";
    ChildProcess& browser = start(Client::Foot, match);
    start(Client::Foot, nearMiss);
    ASSERT_TRUE(waitListed({match, nearMiss})) << clientLog();
    const std::string dir = temp.file("console/");
    std::filesystem::create_directory(dir);
    std::filesystem::copy_file(NIXER_EXECUTABLE, dir + "Nixer");
    // Arguments, expected status and expected output. The order matters: the second run closes
    // what the first one listed, so the third finds nothing, prints nothing and ends with 1.
    const std::vector<test::ConsoleRun> runs{
        {{"--list"}, 0, match + "\n"},
        {{"--close", "--wait", "20"}, 0, match + " : Close.\n"},
        {{"--list"}, 1, ""},
    };
    test::ExpectConsoleRuns(dir + "Nixer", sway->clientEnvironment(), runs, dir, ClientLimit);
    EXPECT_TRUE(browser.waitForExit(ClientLimit)) << "the matching window's program did not end";
    EXPECT_TRUE(listed(nearMiss));
    EXPECT_FALSE(std::filesystem::exists(dir + "Nixer.ini"));
}

TEST_F(WaylandDesktopTest, MatchingWindowsCloseAndNearMissesStay) {
    // The matching titles hold the exact phrase, alone or after other text. Each near miss breaks
    // it in one way: lower case, a doubled space, a missing last letter, a missing first word.
    const std::vector<WindowCase> cases{
        {Client::Foot, "Welcome - Microsoft Internet Explorer", true},
        {Client::QtWindow, "Microsoft Internet Explorer", true},
        {Client::QtWindow, "日本語のページ - Microsoft Internet Explorer", true},
        {Client::Foot, "microsoft internet explorer", false},
        {Client::QtWindow, "Microsoft  Internet Explorer", false},
        {Client::Foot, "Microsoft Internet Explore", false},
        {Client::QtWindow, "Internet Explorer", false},
    };
    // Parallel to `cases`: processes[i] is the program showing cases[i].title.
    std::vector<ChildProcess*> processes;
    std::vector<std::string> all;
    for (const WindowCase& c : cases) {
        processes.push_back(&start(c.kind, c.title));
        all.push_back(c.title);
    }
    ASSERT_TRUE(waitListed(all)) << clientLog();
    // Ids are taken before the sweep, since a window closed by mistake would no longer be listed
    // afterwards. Every title has been waited for, so idOf() has a value to dereference.
    std::set<WindowId> nearMisses;
    for (const WindowCase& c : cases) {
        if (!c.matches) nearMisses.insert(*idOf(c.title));
    }

    RecordingCloses recording(*windows);
    RecordingView view;
    // Starts at a value no sweep should give, so a count that was never written cannot pass.
    std::int32_t closedCount = -1;
    SweepBrowserWindows(recording, view, view, closedCount);

    // Compared without regard to order, as the compositor's listing order is not part of the
    // expectation, while repeated lines still count. Three rows match, so three lines, a count of
    // 3 and "3 Closed." are expected.
    std::multiset<std::string> expectedLines;
    for (const WindowCase& c : cases) {
        if (c.matches) expectedLines.insert(LogLine(c.title));
    }
    EXPECT_EQ(std::multiset<std::string>(view.lines.begin(), view.lines.end()), expectedLines);
    EXPECT_EQ(closedCount, static_cast<std::int32_t>(expectedLines.size()));
    EXPECT_EQ(view.status, std::to_string(expectedLines.size()) + " Closed.");
    for (WindowId id : recording.closed) EXPECT_EQ(nearMisses.count(id), 0u) << "a near miss was asked";

    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].matches) continue;
        SCOPED_TRACE(cases[i].title);
        EXPECT_TRUE(processes[i]->waitForExit(ClientLimit)) << "the window's program did not end";
        // The program's end and the window's removal from the list are separate events, so the
        // list is polled too.
        EXPECT_TRUE(WaitUntil([&] { return !listed(cases[i].title); }, ClientLimit));
    }
    // Checked after the matching windows have gone, which gives a wrongly asked near miss time to
    // disappear as well.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].matches) continue;
        SCOPED_TRACE(cases[i].title);
        EXPECT_TRUE(processes[i]->running());
        EXPECT_TRUE(listed(cases[i].title));
    }
}

TEST_F(WaylandDesktopTest, AnXWaylandMatchIsListedByTheCompositorAndAskedOnceThroughTheChosenAdapter) {
    const std::string title = "Start Page - Microsoft Internet Explorer (XWayland)";
    ChildProcess& xterm = start(Client::XTerm, title);
    ASSERT_TRUE(waitListed({title})) << clientLog();

    // The program's own choice, on a session that offers both the compositor's list and X.
    DesktopAdapters desktop = [&] {
        // Both overrides are scoped to the lambda, so they surround only the choice of adapters
        // and not the sweep.
        test::ScopedEnvironment wayland("WAYLAND_DISPLAY", sway->waylandDisplay());
        test::ScopedEnvironment x("DISPLAY", sway->xDisplay());
        return CreateDesktopAdapters();
    }();

    // Fatal, because the sweep below dereferences this adapter.
    ASSERT_NE(dynamic_cast<WaylandWindowSystem*>(desktop.windows.get()), nullptr);
    EXPECT_FALSE(desktop.keys->knownAtStart());

    RecordingCloses recording(*desktop.windows);
    RecordingView view;
    std::int32_t closedCount = -1;
    SweepBrowserWindows(recording, view, view, closedCount);

    // The same window is known to both the compositor and the X server; a count of 1 and a single
    // recorded request show that it was not handled twice.
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(recording.closed.size(), 1u);
    EXPECT_EQ(view.lines, std::vector<std::string>{LogLine(title)});
    EXPECT_TRUE(xterm.waitForExit(ClientLimit)) << "xterm did not close";
}

// NIXER_WINDOW_SYSTEM naming a window system that cannot be reached: one line on stderr, and the
// compositor's list as without it.
TEST_F(WaylandDesktopTest, ANamedWindowSystemThatCannotBeReachedIsSaidAndTheOwnChoiceIsMade) {
    test::ScopedEnvironment wayland("WAYLAND_DISPLAY", sway->waylandDisplay());
    // Without DISPLAY there is no X server for the "x11" named next to reach.
    test::ScopedEnvironment noX("DISPLAY", std::nullopt);
    test::ScopedEnvironment named("NIXER_WINDOW_SYSTEM", "x11");
    ::testing::internal::CaptureStderr();
    DesktopAdapters desktop = CreateDesktopAdapters();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(dynamic_cast<WaylandWindowSystem*>(desktop.windows.get()), nullptr);
    EXPECT_FALSE(desktop.keys->knownAtStart());
    // The reason between this prefix and the ending is left open, since its wording depends on the
    // failure. One newline in all, at the very end, proves a single line.
    EXPECT_TRUE(said.starts_with("nixer: NIXER_WINDOW_SYSTEM=x11 cannot be used: ")) << said;
    EXPECT_TRUE(said.ends_with("; choosing one automatically\n")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(WaylandDesktopTest, AWindowThatRefusesStaysAndIsCountedAgainNextSweep) {
    const std::string title = "Refusing - Microsoft Internet Explorer";
    // Given a report file, the window ignores each close request and appends a line there,
    // evidence that does not come from the adapter itself.
    const std::string report = temp.file("refused");
    ChildProcess& window = start(Client::QtWindow, title, report);
    ASSERT_TRUE(waitListed({title})) << clientLog();

    test::ExpectAskedAgainBySweeps(*windows, title, report, window, ClientLimit);
}

TEST_F(WaylandDesktopTest, AWindowThatVanishedBeforeItsRequestIsNoError) {
    const std::string gone = "Gone - Microsoft Internet Explorer";
    const std::string stays = "Stays - Microsoft Internet Explorer";
    ChildProcess& goneWindow = start(Client::Foot, gone);
    ChildProcess& staysWindow = start(Client::Foot, stays);
    ASSERT_TRUE(waitListed({gone, stays})) << clientLog();
    // Kept from before the stop, so one of these ids is stale when its request is posted.
    const std::vector<TopLevelWindow> before = windows->topLevelWindows().value();

    goneWindow.stop();
    // Both ids are posted in listing order; the stale one must not keep the request for the other
    // window from arriving.
    for (const TopLevelWindow& window : before) windows->postClose(window.id);
    windows->flush();

    EXPECT_TRUE(staysWindow.waitForExit(ClientLimit));
    EXPECT_TRUE(WaitUntil([&] { return titles().empty(); }, ClientLimit));
}

// The compositor goes away between the sweep's listing and its close requests: nothing that was
// never delivered is logged or counted, and the user is told.
class CutAfterListing final : public WindowSystem {
public:
    // Keeps only a reference to `inner`, which must outlive this object.
    CutAfterListing(WindowSystem& inner, std::function<void()> cut) : m_inner(inner), m_cut(std::move(cut)) {}
    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override {
        // The listing is complete before the cut, so the sweep receives a window that it can no
        // longer reach.
        auto listed = m_inner.topLevelWindows();
        m_cut();
        return listed;
    }
    void postClose(WindowId window) override { m_inner.postClose(window); }
    CloseReport flush() override { return m_inner.flush(); }

private:
    WindowSystem& m_inner;
    std::function<void()> m_cut;
};

TEST_F(WaylandDesktopTest, AConnectionCutAfterTheListingCountsNothing) {
    const std::string title = "Cut - Microsoft Internet Explorer";
    start(Client::Foot, title);
    ASSERT_TRUE(waitListed({title})) << clientLog();

    // Drops the client and the compositor but keeps `windows`, whose connection now has nothing at
    // the other end.
    CutAfterListing cut(*windows, [&] {
        clients.clear();
        sway.reset();
    });
    test::RecordingSweepView view;
    std::int32_t closedCount = -1;
    SweepBrowserWindows(cut, view, view, closedCount);

    EXPECT_EQ(closedCount, 0);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.status, "0 Closed. 1 could not be asked.");
    // Fatal, because said[0] is read next.
    ASSERT_EQ(view.said.size(), 1u);
    EXPECT_NE(view.said[0].find("\"" + title +
                                "\" could not be asked to close: the connection to the "
                                "Wayland compositor broke"),
              std::string::npos)
        << view.said[0];
}

// The new folder holds no socket, so the attempt fails before any protocol can be looked for: both
// flags stay false and whyNot carries the reason.
TEST(WaylandWindowSystem, NoCompositorAtTheNamedDisplayIsSaid) {
    test::TempDir temp;
    WaylandWindowSystem::Probe probe;
    EXPECT_EQ(WaylandWindowSystem::open(temp.file("wayland-0").c_str(), probe), nullptr);
    EXPECT_FALSE(probe.displayReached);
    EXPECT_FALSE(probe.protocolOffered);
    EXPECT_FALSE(probe.whyNot.empty());
}

}  // namespace
}  // namespace nixer
