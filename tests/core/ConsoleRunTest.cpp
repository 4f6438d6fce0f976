/*
 * Runs RunConsole against an in-memory desktop, output and clock, then compares the exit status,
 * the records written, the lines said and the windows asked to close. Most behaviour sits in one
 * table of cases, where each row scripts the fakes before the run and states what they must hold
 * after it. The desktop fake shares one window list between looks and close requests, so a window
 * that obeys a request is missing from the next look. Two further tests cover how the wait spends
 * its time, which the table does not check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "CommandLine.h"
#include "ConsoleRun.h"
#include "ConstDef.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;
using std::string;
using std::vector;

// Windows that go once asked, unless they refuse; the list can fail from a given look on, and a
// request can fail to be delivered.
class ClosingWindowSystem final : public WindowSystem {
public:
    vector<TopLevelWindow> windows;
    // These windows are still asked and reported as asked; they just stay in the list, which is
    // what makes a wait run to its bound.
    std::set<WindowId> refusing;
    // Maps a window to the reason its request fails. The reason comes back at the end of the line
    // said to the user, as in "could not be asked to close: gone".
    std::map<WindowId, string> undeliverable;
    int listingFailsFrom = -1;  // the first look (from 0) that fails; -1 none
    vector<WindowId> asked;
    int listings = 0;

    // Returns the list as it stands now, so removals made by flush() show at the next look. A
    // failed look is nullopt and not an empty list, because the two end differently: status 3 in
    // ListUnavailable, 1 in ListNone.
    std::optional<vector<TopLevelWindow>> topLevelWindows() override {
        const int look = listings++;
        // The look a sweep starts from counts too. With listingFailsFrom 1, look 0 finds the
        // window and it is asked, and look 1, made during the wait, fails; WaitListFails rests on
        // that.
        if (listingFailsFrom >= 0 && look >= listingFailsFrom) return std::nullopt;
        return windows;
    }
    // Only queues the request. Nothing is asked, and no window goes, until flush().
    void postClose(WindowId window) override { m_queued.push_back(window); }
    CloseReport flush() override {
        CloseReport report;
        for (const WindowId window : m_queued) {
            // Checked before the window is recorded as asked, so a failed delivery leaves it out
            // of both asked lists and keeps it on the desktop, even if it would have obeyed.
            if (const auto it = undeliverable.find(window); it != undeliverable.end()) {
                report.failed.push_back({window, it->second});
                continue;
            }
            report.asked.push_back(window);
            asked.push_back(window);
            if (!refusing.count(window))
                std::erase_if(windows, [&](const TopLevelWindow& w) { return w.id == window; });
        }
        // Without this a second flush() would ask the same windows again and record them twice.
        m_queued.clear();
        return report;
    }

private:
    vector<WindowId> m_queued;
};

// Time moves only when the code under test sleeps, so a wait of a minute costs the test nothing
// and its length can be checked exactly.
class FakeClock final : public Clock {
public:
    // Starts away from zero, so a bound has to be counted from the first reading: a wait of 2500
    // ms ends at 7500, not at 2500.
    std::chrono::milliseconds time{5000};
    std::chrono::milliseconds longestSleep{0};
    std::chrono::milliseconds now() override { return time; }
    void sleep(std::chrono::milliseconds duration) override {
        time += duration;
        longestSleep = std::max(longestSleep, duration);
    }
};

// Keeps records and messages apart, so a test can tell what went to the output from what was said
// to the user. An empty string from write() or flush() means success, other text is the reason for
// the failure.
class RecordingOutput final : public ConsoleOutput {
public:
    string out;
    vector<string> said;
    int writeFailsFrom = -1;  // the first record (from 0) whose write fails; -1 none
    string flushFails;
    int writes = 0;

    string write(std::string_view record) override {
        // The count moves only when a failure is scripted, as the test on the left comes first.
        // From the chosen record on, each write fails and leaves out unchanged: with 1, the first
        // record is kept and the second refused.
        if (writeFailsFrom >= 0 && writes++ >= writeFailsFrom) return "No space left on device";
        out += record;
        return {};
    }
    string flush() override { return flushFails; }
    void say(std::string_view line) override { said.emplace_back(line); }
};

// Taken from the program's own constants, so the expected text follows a change to them. The
// near-miss titles in the table are literals and do not.
const string Match = string(ConstDef::WindowMatchText);
const string Suffix = string(ConstDef::LogLineSuffix);
const string Unavailable = string(ConstDef::ConsoleListUnavailable);
const string Home = "Home - " + Match;
// Still a matching title, as it holds Match whole, with a line feed before it and a tab after it.
// Ended by newlines it must print escaped, to stay one record per line; ended by NULs it prints as
// it is.
const string Broken = "Line\n" + Match + "\tTab";
const string BrokenEscaped = "Line\\n" + Match + "\\tTab";
// Over the 254 characters a sweep looks at: found in the first, missed in the second.
const string LongFound = Match + string(300, 'x');
const string LongMissed = string(254, 'x') + Match;
// What is printed for LongFound: the title cut to exactly 254 characters, Match included, not the
// whole title.
const string LongCut = Match + string(254 - Match.size(), 'x');

ConsoleRequest List(bool nul = false) {
    return {ConsoleAction::List, nul, std::nullopt};
}
// No wait and a wait of 0 ms are different requests: a zero wait still looks for windows left open
// and ends with 4, as WaitZero shows.
ConsoleRequest Close(bool nul = false, std::optional<std::chrono::milliseconds> wait = std::nullopt) {
    return {ConsoleAction::Close, nul, wait};
}

// The message a failed write or flush must give, less its last character, which the line handed to
// say() does not carry.
string WriteError() {
    string line = WriteErrorMessage("No space left on device");
    line.pop_back();
    return line;
}

// Rows fill the fields by position, so a field added or moved in the middle shifts the meaning of
// the rows below. The fields with defaults come last, so a row can stop after the windows asked.
struct Case {
    const char* name;
    ConsoleRequest request;
    vector<TopLevelWindow> windows;
    // In the rows, 0 means done, 1 that no window matched, 3 that listing, asking or writing
    // failed, and 4 that a window was still open when the wait ended. Where 3 and 4 both apply, 3
    // wins.
    int status;
    string out;
    vector<string> said;
    // Holds delivered requests in order, including those a window refused, but not those that
    // could not be delivered.
    vector<WindowId> asked;
    std::set<WindowId> refusing = {};
    std::map<WindowId, string> undeliverable = {};
    int listingFailsFrom = -1;
    int writeFailsFrom = -1;
    string flushFails = {};
};

// GoogleTest finds this through the namespace of Case, so it has to stay beside the type. Without
// it a failure would print the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleRunTest, PrintsSaysAndEndsAsTheTableSays) {
    const Case& c = GetParam();
    ClosingWindowSystem windows;
    windows.windows = c.windows;
    windows.refusing = c.refusing;
    windows.undeliverable = c.undeliverable;
    windows.listingFailsFrom = c.listingFailsFrom;
    RecordingOutput output;
    output.writeFailsFrom = c.writeFailsFrom;
    output.flushFails = c.flushFails;
    FakeClock clock;

    // Has to run before the other checks, which read what the run left in the fakes. They are
    // EXPECTs, so one failing row shows all its differences at once.
    EXPECT_EQ(RunConsole(c.request, windows, output, clock), c.status);
    EXPECT_EQ(output.out, c.out);
    EXPECT_EQ(output.said, c.said);
    EXPECT_EQ(windows.asked, c.asked);
}

// The function at the end names each test after its row, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleRunTest,
    ::testing::Values(
        // --list: the sweep's windows in its order, nothing asked.
        Case{"ListMatching",
             List(),
             {{1, Home}, {2, "Other"}, {3, Match}},
             0,
             Home + "\n" + Match + "\n",
             {},
             {}},
        Case{"ListNearMisses",
             List(),
             {{1, "Microsoft Internet Explore"},
              {2, "microsoft internet explorer"},
              {3, "Microsoft  Internet Explorer"},
              {4, ""}},
             1,
             "",
             {},
             {}},
        Case{"ListNone", List(), {}, 1, "", {}, {}},
        Case{"ListLineBreakEscaped", List(), {{1, Broken}}, 0, BrokenEscaped + "\n", {}, {}},
        Case{
            "ListLineBreakNul", List(true), {{1, Broken}, {2, Home}}, 0, Broken + '\0' + Home + '\0', {}, {}},
        Case{"ListTitleLimit", List(), {{1, LongFound}, {2, LongMissed}}, 0, LongCut + "\n", {}, {}},
        Case{"ListUnavailable", List(), {{1, Home}}, 3, "", {Unavailable}, {}, {}, {}, 0},
        Case{"ListWriteFails",
             List(),
             {{1, Home}, {2, Match}},
             3,
             Home + "\n",
             {WriteError()},
             {},
             {},
             {},
             -1,
             1},
        Case{"ListFlushFails",
             List(),
             {{1, Home}},
             3,
             Home + "\n",
             {WriteError()},
             {},
             {},
             {},
             -1,
             -1,
             "No space left on device"},
        // --close: the log's line per window asked.
        Case{"CloseMatching",
             Close(),
             {{1, Home}, {2, "Other"}, {3, Broken}},
             0,
             Home + Suffix + "\n" + BrokenEscaped + Suffix + "\n",
             {},
             {1, 3}},
        Case{"CloseNul", Close(true), {{3, Broken}}, 0, Broken + Suffix + '\0', {}, {3}},
        Case{"CloseNone", Close(), {{2, "Other"}}, 1, "", {}, {}},
        Case{"CloseUnavailable", Close(), {{1, Home}}, 3, "", {Unavailable}, {}, {}, {}, 0},
        // A desktop that fails on the way: no line for a window it was not given.
        Case{"CloseFailsMidSweep",
             Close(),
             {{1, Home}, {3, Match}},
             3,
             Home + Suffix + "\n",
             {"nixer: \"" + Match + "\" could not be asked to close: the bus went away"},
             {1},
             {},
             {{3, "the bus went away"}}},
        Case{"CloseWriteFails", Close(), {{1, Home}}, 3, "", {WriteError()}, {1}, {}, {}, -1, 0},
        // --wait: bounded, and says which window stayed.
        Case{"WaitAllGone",
             Close(false, 3000ms),
             {{1, Home}, {3, Match}},
             0,
             Home + Suffix + "\n" + Match + Suffix + "\n",
             {},
             {1, 3}},
        Case{"WaitRefused",
             Close(false, 3000ms),
             {{1, Home}, {3, Broken}},
             4,
             Home + Suffix + "\n" + BrokenEscaped + Suffix + "\n",
             {string(ConstDef::ConsoleStillOpen) + BrokenEscaped},
             {1, 3},
             {3}},
        Case{"WaitZero",
             Close(false, 0ms),
             {{3, Home}},
             4,
             Home + Suffix + "\n",
             {string(ConstDef::ConsoleStillOpen) + Home},
             {3},
             {3}},
        // A window that could not be asked does not skip the wait for those that were; each one
        // left is named, and the request not delivered decides the status.
        Case{"WaitDespiteOneNotAsked",
             Close(false, 3000ms),
             {{1, Home}, {3, "Refuses - " + Match}, {5, Broken}},
             3,
             Home + Suffix + "\n" + "Refuses - " + Match + Suffix + "\n",
             {"nixer: \"" + BrokenEscaped + "\" could not be asked to close: it takes no close request",
              string(ConstDef::ConsoleStillOpen) + "Refuses - " + Match},
             {1, 3},
             {3},
             {{5, "it takes no close request"}}},
        Case{"WaitDespiteOneNotAskedAllGone",
             Close(false, 3000ms),
             {{1, Home}, {5, Match}},
             3,
             Home + Suffix + "\n",
             {"nixer: \"" + Match + "\" could not be asked to close: gone"},
             {1},
             {},
             {{5, "gone"}}},
        Case{"WaitListFails",
             Close(false, 3000ms),
             {{3, Home}},
             3,
             Home + Suffix + "\n",
             {Unavailable},
             {3},
             {3},
             {},
             1}),
    [](const ::testing::TestParamInfo<Case>& info) { return string(info.param.name); });

// The window refuses, so the wait can end only at its bound. Status 4 is not enough to prove that,
// hence the checks on the clock.
TEST(ConsoleRunTest, WaitEndsAtItsBoundInShortPauses) {
    ClosingWindowSystem windows;
    windows.windows = {{7, Home}};
    windows.refusing = {7};
    RecordingOutput output;
    FakeClock clock;
    const auto start = clock.time;
    EXPECT_EQ(RunConsole(Close(false, 2500ms), windows, output, clock), 4);
    // An exact match, so the last pause has to be shortened if a full one would run past the
    // bound.
    EXPECT_EQ(clock.time - start, 2500ms);
    EXPECT_LE(clock.longestSleep, ConsoleWaitPoll);
    // Rules out sleeping without looking in between: at least one look is needed for each full
    // poll interval that fits in 2500 ms.
    EXPECT_GE(windows.listings, 2500 / ConsoleWaitPoll.count());
}

TEST(ConsoleRunTest, WaitStopsLookingOnceTheWindowsAreGone) {
    ClosingWindowSystem windows;
    windows.windows = {{7, Home}};
    RecordingOutput output;
    FakeClock clock;
    const auto start = clock.time;
    EXPECT_EQ(RunConsole(Close(false, 60000ms), windows, output, clock), 0);
    // The window goes as soon as it is asked, so the first look of the wait already finds none. An
    // unchanged clock shows there was no sleep at all, not even one short pause.
    EXPECT_EQ(clock.time, start);
}

}  // namespace
}  // namespace nixer
