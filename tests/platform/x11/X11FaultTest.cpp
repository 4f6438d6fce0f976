// Hostile desktops: windows that come and go faster than a sweep can look, applications that are
// stopped or refuse to close. Each case runs with and without a window manager.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "ConstDef.h"
#include "DesktopCase.h"
#include "RecordingSweepView.h"
#include "Wait.h"
#include "X11Fixture.h"

namespace nixer::test {
namespace {

using std::string;
using std::vector;

string Logged(const string& title) {
    return LogLine(title);
}

string StatusFor(std::int32_t closed) {
    return closed == 0 ? string(ConstDef::NotFoundStatus)
                       : std::to_string(closed) + string(ConstDef::ClosedStatusSuffix);
}

class X11ChurnTest : public X11Fixture, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(X11ChurnTest, HundredSweepsWhileWindowsComeAndGoAllFinishWithSaneResults) {
    constexpr int Sweeps = 100;
    startServer(GetParam().windowManager);
    // A window that outlives every sweep: each of them must find it, log it and count it once.
    const string steadyTitle = "Steady - Microsoft Internet Explorer";
    TestClient& steady = launchClient({"--ignore-close", "net:" + steadyTitle});
    TestClient& churn = launchClient({"--churn", "16"});
    openAdapter();
    ASSERT_TRUE(WaitUntil([&] {
        const vector<TopLevelWindow> listed = m_windows->topLevelWindows().value();
        return std::any_of(listed.begin(), listed.end(), [](const TopLevelWindow& w) {
            return w.title.rfind("Churn ", 0) == 0 && w.title.find(ConstDef::WindowMatchText) != string::npos;
        });
    })) << "the churning client made no matching window";

    vector<RecordingSweepView> views(Sweeps);
    vector<std::int32_t> closed(Sweeps, -1);
    bool finished = false;
    EXPECT_NO_THROW(finished = finishesWithin(
                        [&] {
                            for (int i = 0; i < Sweeps; ++i)
                                SweepBrowserWindows(*m_windows, views[i], views[i], closed[i]);
                        },
                        Sweeps * DefaultWaitBound / 10));
    ASSERT_TRUE(finished) << "the sweeps did not all finish within the bound";

    churn.process().signal(SIGTERM);
    const std::optional<string> report = churn.process().readLine(DefaultWaitBound);
    ASSERT_TRUE(report && report->rfind("churned ", 0) == 0) << "the churning client did not report";
    const unsigned long long made = std::stoull(report->substr(8));
    EXPECT_GT(made, 16u * Sweeps) << "too little churn to prove anything";

    const std::regex churnLine(std::regex_replace(LogLine("Churn ([0-9]+) - Microsoft Internet Explorer"),
                                                  std::regex("[.]"), "\\."));
    std::size_t churnLines = 0;
    for (int i = 0; i < Sweeps; ++i) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        const vector<string>& lines = views[i].lines;
        EXPECT_EQ(closed[i], static_cast<std::int32_t>(lines.size()));
        std::string told;
        for (const string& line : views[i].said) told += "\n" + line;
        EXPECT_EQ(views[i].status, StatusFor(closed[i])) << "told:" << told;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), Logged(steadyTitle)), 1);
        for (const string& line : lines) {
            if (line == Logged(steadyTitle)) continue;
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, churnLine)) << "not a title the client made: " << line;
            const unsigned long long number = std::stoull(match[1]);
            EXPECT_LT(number, made) << line;
            EXPECT_NE(number % 4, 3u) << "a window without the match text was logged: " << line;
            ++churnLines;
        }
    }
    EXPECT_GT(churnLines, 0u) << "no sweep ever met a churning window";
    EXPECT_FALSE(m_connection->broken());
    EXPECT_NE(find(m_windows->topLevelWindows().value(), steady.windows()[0]), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11ChurnTest, Desktops(), DesktopName);

// An application stopped with SIGSTOP never answers; the sweep never waits for it.
class X11HungClientTest : public X11Fixture, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(X11HungClientTest, StoppedClientIsLoggedAndCountedAndTheOthersStillClose) {
    startServer(GetParam().windowManager);
    const string hungTitle = "Hung - Microsoft Internet Explorer";
    const vector<string> otherTitles = {"First - Microsoft Internet Explorer",
                                        "Second - Microsoft Internet Explorer"};
    TestClient& hung = launchClient({"net:" + hungTitle});
    TestClient& others = launchClient({"net:" + otherTitles[0], "latin1:" + otherTitles[1], "net:Bystander"});
    openAdapter();
    hung.process().signal(SIGSTOP);
    ASSERT_TRUE(WaitUntil([&] { return hung.process().stopped(); }));

    RecordingSweepView view;
    std::int32_t closed = -1;
    bool finished = false;
    EXPECT_NO_THROW(finished = finishesWithin([&] { SweepBrowserWindows(*m_windows, view, view, closed); }));
    ASSERT_TRUE(finished) << "the sweep waited on the stopped client";

    const std::set<string> expected = {Logged(hungTitle), Logged(otherTitles[0]), Logged(otherTitles[1])};
    EXPECT_EQ(std::set<string>(view.lines.begin(), view.lines.end()), expected);
    EXPECT_EQ(view.lines.size(), expected.size());
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(view.status, StatusFor(3));
    EXPECT_TRUE(waitGone(others.windows()[0]));
    EXPECT_TRUE(waitGone(others.windows()[1]));
    EXPECT_TRUE(m_probe->windowExists(others.windows()[2]));
    // The request waits for the stopped client and is carried out once it runs again.
    EXPECT_TRUE(hung.process().stopped());
    EXPECT_TRUE(m_probe->windowExists(hung.windows()[0]));
    hung.process().signal(SIGCONT);
    EXPECT_TRUE(waitGone(hung.windows()[0]));
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11HungClientTest, Desktops(), DesktopName);

// A window that takes the close request and stays: every later sweep finds it and asks again.
class X11IgnoredCloseTest : public X11Fixture, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(X11IgnoredCloseTest, WindowThatStaysIsLoggedAndCountedByEverySweep) {
    startServer(GetParam().windowManager);
    const string title = "Stubborn - Microsoft Internet Explorer";
    TestClient& client = launchClient({"--ignore-close", "net:" + title});
    const xcb_window_t window = client.windows()[0];
    openAdapter();

    for (int sweep = 0; sweep < 3; ++sweep) {
        SCOPED_TRACE("sweep " + std::to_string(sweep));
        RecordingSweepView view;
        std::int32_t closed = -1;
        bool finished = false;
        EXPECT_NO_THROW(finished = finishesWithin([&] { SweepBrowserWindows(*m_windows, view, view, closed); }));
        ASSERT_TRUE(finished);
        EXPECT_EQ(view.lines, vector<string>{Logged(title)});
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(view.status, StatusFor(1));
        // The client reports each request it got, directly or through the window manager.
        const std::optional<string> received = client.process().readLine(DefaultWaitBound);
        EXPECT_EQ(received, "delete " + std::to_string(window));
        EXPECT_TRUE(m_probe->windowExists(window));
    }
    EXPECT_FALSE(client.process().waitExit(std::chrono::milliseconds(0)).has_value()) << "client was killed";
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11IgnoredCloseTest, Desktops(), DesktopName);

// A window manager framing a window reparents it first and sets WM_STATE and its client list
// later; in between, the root child is a frame without a title and no window has WM_STATE. openbox
// stays there long enough for a sweep to meet it (half a second for a one-megabyte title), so the
// state is made here directly. A root child with a title of its own keeps it.
struct FrameCase {
    const char* name;
    string frameTitle;
    bool innerListed;
};

void PrintTo(const FrameCase& row, std::ostream* os) {
    *os << row.name;
}

class X11HalfFramedTest : public X11Fixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(X11HalfFramedTest, WindowInsideAnUntitledFrameIsListedAndClosed) {
    const FrameCase& row = GetParam();
    startServer(false);
    const string title = "Framed - Microsoft Internet Explorer";
    TestClient& client = launchClient({"net:" + title});
    const xcb_window_t window = client.windows()[0];
    const xcb_window_t frame = m_probe->wrapInFrame(window, row.frameTitle);
    openAdapter();

    const vector<TopLevelWindow> listed = m_windows->topLevelWindows().value();
    const TopLevelWindow* inner = find(listed, window);
    const TopLevelWindow* outer = find(listed, frame);
    RecordingSweepView view;
    std::int32_t closed = -1;
    SweepBrowserWindows(*m_windows, view, view, closed);

    if (row.innerListed) {
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->title, title);
        EXPECT_EQ(outer, nullptr) << "the frame was listed beside its window";
        EXPECT_EQ(view.lines, vector<string>{Logged(title)});
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(waitGone(window));
    } else {
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->title, row.frameTitle);
        EXPECT_EQ(inner, nullptr);
        EXPECT_TRUE(view.lines.empty());
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(m_probe->windowExists(window));
    }
    EXPECT_TRUE(m_probe->windowExists(frame));
}

INSTANTIATE_TEST_SUITE_P(Frames, X11HalfFramedTest,
                         ::testing::Values(FrameCase{"UntitledFrame", "", true},
                                           FrameCase{"TitledOuterWindow", "Outer", false}),
                         [](const auto& info) { return string(info.param.name); });

}  // namespace
}  // namespace nixer::test
