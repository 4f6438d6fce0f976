/*
 * Runs SweepBrowserWindows against a fake window system and a recording view, and checks what it
 * logs, asks to close, counts and shows as status. A sweep lists the windows, cuts each title,
 * looks for the match text, asks each match to close and reports to the view as it goes. The fakes
 * keep their records from one sweep to the next, so a test that sweeps twice sees the sum of both.
 * The tables vary one matter at a time: the match, the log line, the listing and the delivery of
 * requests. CutTitle is also tested alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "ConstDef.h"
#include "Fakes.h"
#include "RecordingSweepView.h"

namespace nixer {
namespace {

using RecordingWindows = test::RecordingWindowSystem;
using RecordingView = test::RecordingSweepView;

// Each title in the log stands between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE.
const std::string Fsi = "\xe2\x81\xa8";
const std::string Pdi = "\xe2\x81\xa9";
const std::string Rlo = "\xe2\x80\xae";  // RIGHT-TO-LEFT OVERRIDE
const std::string Rli = "\xe2\x81\xa7";  // RIGHT-TO-LEFT ISOLATE

// The expected log form of a title that needs no escaping and has no isolates of its own. LogLine
// spells out the forms of the others.
std::string Isolated(const std::string& title) {
    return Fsi + title + Pdi;
}

TEST(BrowserSweep, NoMatchLeavesLogAndReportsNotFound) {
    RecordingWindows windows;
    // Neither an empty title nor Nixer's own window may match, or the sweep would ask its own
    // program to close.
    windows.windows = {{1, "Terminal"}, {2, ""}, {3, "Nixer Version 1.20"}};
    RecordingView view;
    view.lines = {"earlier line"};
    // Starts away from zero to show that the sweep sets the count itself and does not add to what
    // it is given.
    std::int32_t count = 42;

    // One view fills both view parameters, so its lines and its statuses can be read from the same
    // object.
    SweepBrowserWindows(windows, view, view, count);

    EXPECT_EQ(count, 0);
    EXPECT_EQ(view.lines, std::vector<std::string>{"earlier line"});
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Internet Explorer Not Found."});
    EXPECT_TRUE(windows.closed.empty());
}

TEST(BrowserSweep, EachMatchIsLoggedClosedAndCountedInListOrder) {
    RecordingWindows windows;
    windows.windows = {{10, "Home - Microsoft Internet Explorer"},
                       {11, "Editor"},
                       {12, "Microsoft Internet Explorer"},
                       {13, "x Microsoft Internet Explorer y"}};
    RecordingView view;
    std::int32_t count = 0;

    SweepBrowserWindows(windows, view, view, count);

    EXPECT_EQ(count, 3);
    EXPECT_EQ(view.lines,
              (std::vector<std::string>{Isolated("Home - Microsoft Internet Explorer") + " : Close.",
                                        Isolated("Microsoft Internet Explorer") + " : Close.",
                                        Isolated("x Microsoft Internet Explorer y") + " : Close."}));
    // Window 11 does not match and is passed over; the others are asked in the order of the list.
    EXPECT_EQ(windows.closed, (std::vector<WindowId>{10, 12, 13}));
    // The status begins as not found and is renewed after each match, so a sweep with three
    // matches reports four times.
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Internet Explorer Not Found.", "1 Closed.",
                                                       "2 Closed.", "3 Closed."}));
    // One flush serves the whole sweep, not one per request.
    EXPECT_EQ(windows.flushes, 1);
}

TEST(BrowserSweep, SecondSweepCountsAgainFromZeroAndKeepsTheLog) {
    RecordingWindows windows;
    windows.windows = {{1, "A Microsoft Internet Explorer"}, {2, "B Microsoft Internet Explorer"}};
    RecordingView view;
    std::int32_t count = 0;

    SweepBrowserWindows(windows, view, view, count);
    windows.windows = {{2, "B Microsoft Internet Explorer"}};  // A closed, B ignored the request
    SweepBrowserWindows(windows, view, view, count);

    // Were the count carried over from the first sweep, this would be 3.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(view.lines,
              (std::vector<std::string>{Isolated("A Microsoft Internet Explorer") + " : Close.",
                                        Isolated("B Microsoft Internet Explorer") + " : Close.",
                                        Isolated("B Microsoft Internet Explorer") + " : Close."}));
    // The sweep keeps no memory of whom it asked, so window 2 is asked again.
    EXPECT_EQ(windows.closed, (std::vector<WindowId>{1, 2, 2}));
    EXPECT_EQ(view.statuses.back(), "1 Closed.");
}

struct MatchCase {
    std::string title;
    bool matches;
};

// Lets a failure show the title quoted and with its unprintable bytes escaped, which matters for
// the titles with a NUL or invalid UTF-8.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.title);
}

class TitleMatch : public ::testing::TestWithParam<MatchCase> {};

// One window per case, so the count and the number of requests are both 1 or both 0.
TEST_P(TitleMatch, IsAnExactCaseSensitiveSubstring) {
    RecordingWindows windows;
    windows.windows = {{7, GetParam().title}};
    RecordingView view;
    std::int32_t count = 0;
    SweepBrowserWindows(windows, view, view, count);
    EXPECT_EQ(count, GetParam().matches ? 1 : 0);
    EXPECT_EQ(windows.closed.size(), GetParam().matches ? 1u : 0u);
}

// The match holds anywhere in the title, even in an editor's window, but fails on another case, a
// doubled space or a missing letter. The NUL case gives its length, 4 + 1 + 27 = 32 bytes, because
// a string built from the bare literal would end at the NUL and not test what follows it.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleMatch,
    ::testing::Values(MatchCase{"Microsoft Internet Explorer", true},
                      MatchCase{"Microsoft Internet Explorer - start", true},
                      MatchCase{"page - Microsoft Internet Explorer", true},
                      MatchCase{"notes about Microsoft Internet Explorer.txt - Editor", true},
                      MatchCase{"microsoft internet explorer", false},
                      MatchCase{"Microsoft Internet explorer", false},
                      MatchCase{"Microsoft  Internet Explorer", false}, MatchCase{"Internet Explorer", false},
                      MatchCase{"Microsoft Internet Explore", false}, MatchCase{"", false},
                      // Only the part before a NUL is the title.
                      MatchCase{std::string("page\0Microsoft Internet Explorer", 32), false},
                      MatchCase{"\xff\xfe Microsoft Internet Explorer \xc3", true}));

// The limit counts characters, not bytes: 254 kana are kept as 762 bytes. Cutting at a byte count
// instead would leave half a character at the end.
TEST(CutTitle, KeepsAtMost254CharactersAndNeverSplitsASequence) {
    const std::string ascii(300, 'a');
    EXPECT_EQ(CutTitle(ascii), std::string(254, 'a'));

    std::string kana;
    for (int i = 0; i < 300; ++i) kana += "\xe3\x81\x82";  // あ, 3 bytes each
    EXPECT_EQ(CutTitle(kana).size(), 254u * 3);

    // 253 ASCII characters then a 4-byte character: it is the 254th, kept whole.
    const std::string emoji = std::string(253, 'a') + "\xf0\x9f\x98\x80" + "tail";
    // 253 + 4 = 257 bytes, yet 254 characters; only "tail" is dropped.
    EXPECT_EQ(CutTitle(emoji), std::string(253, 'a') + "\xf0\x9f\x98\x80");

    // Invalid bytes count one character each.
    EXPECT_EQ(CutTitle(std::string(300, '\xff')).size(), 254u);
    EXPECT_EQ(CutTitle("short"), "short");
}

TEST(BrowserSweep, OnlyTheFirst254CharactersAreSearchedAndLogged) {
    RecordingWindows windows;
    const std::string match(ConstDef::WindowMatchText);
    // The match text ends exactly on character 254, the last one searched, and "tail" is cut off.
    const std::string inside = std::string(254 - match.size(), 'x') + match + "tail";
    // Only the first 4 characters of the match text fall within the 254, so this window must not
    // match, although its full title does contain the text.
    const std::string straddling = std::string(250, 'x') + match;
    windows.windows = {{1, inside}, {2, straddling}};
    RecordingView view;
    std::int32_t count = 0;

    SweepBrowserWindows(windows, view, view, count);

    EXPECT_EQ(windows.closed, std::vector<WindowId>{1});
    ASSERT_EQ(view.lines.size(), 1u);
    // The log shows the cut title, so the isolate marks stand around 254 characters and not around
    // the whole title.
    EXPECT_EQ(view.lines[0], Isolated(inside.substr(0, 254)) + " : Close.");
}

// The title must pass through as data. Used as a printf format, %s and %n would read or write
// through arguments that do not exist.
TEST(BrowserSweep, FormatDirectivesInTitlesAreLoggedLiterally) {
    RecordingWindows windows;
    windows.windows = {{1, "%s%n%d Microsoft Internet Explorer %x"}};
    RecordingView view;
    std::int32_t count = 0;
    SweepBrowserWindows(windows, view, view, count);
    EXPECT_EQ(view.lines,
              std::vector<std::string>{Isolated("%s%n%d Microsoft Internet Explorer %x") + " : Close."});
}

// Whatever a title holds, it can turn no text of Nixer's own around: the title's own isolates are
// closed within it, and a title's stray POP DIRECTIONAL ISOLATE, which would close Nixer's, is left
// out of the log (alone it does nothing). The match and the cut see the title as the window has it.
struct LogCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string title;
    // The title as logged, isolate marks included; the test adds " : Close." itself.
    std::string logged;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class LogLine : public ::testing::TestWithParam<LogCase> {};

// Each title contains the match text, so each is asked and logged exactly once, whatever else it
// holds.
TEST_P(LogLine, IsolatesTheTitleFromNixersOwnText) {
    RecordingWindows windows;
    windows.windows = {{5, GetParam().title}};
    RecordingView view;
    std::int32_t count = 0;
    SweepBrowserWindows(windows, view, view, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(view.lines, std::vector<std::string>{GetParam().logged + " : Close."});
}

const std::string Ie = "Microsoft Internet Explorer";

// The number of pops at the end shows the rule. "OpenIsolate" gets two, one for the isolate the
// title left open and one for Nixer's own, while "ClosedIsolate" needs only Nixer's. "StrayPop"
// loses the pop that has no opener. The override in "UnterminatedOverride" gets no closer, since
// it ends with the isolate around it. In "ControlsShown" the backslash stays single, unlike in the
// lines of the console form, where it is doubled.
INSTANTIATE_TEST_SUITE_P(
    Titles, LogLine,
    ::testing::Values(LogCase{"Plain", "Home - " + Ie, Fsi + "Home - " + Ie + Pdi},
                      LogCase{"UnterminatedOverride", Rlo + "evil " + Ie, Fsi + Rlo + "evil " + Ie + Pdi},
                      LogCase{"OpenIsolate", Rli + "evil " + Ie, Fsi + Rli + "evil " + Ie + Pdi + Pdi},
                      LogCase{"ClosedIsolate", Rli + "x" + Pdi + Ie, Fsi + Rli + "x" + Pdi + Ie + Pdi},
                      LogCase{"StrayPop", "x" + Pdi + Rlo + Ie, Fsi + "x" + Rlo + Ie + Pdi},
                      LogCase{"InvalidBytesKept", "\xff" + Ie + "\xe2\x81",
                              Fsi + "\xff" + Ie + "\xe2\x81" + Pdi},
                      // A control is shown, never obeyed: a line feed cannot forge a line of its own. The
                      // rest, a backslash included, stays as it is.
                      LogCase{"LineFeedShown", Ie + "\nOther : Close.", Fsi + Ie + "\\nOther : Close." + Pdi},
                      LogCase{"ControlsShown", "\\\r\t\x1b\x7f" + Ie, Fsi + "\\\\r\\t\\x1B\\x7F" + Ie + Pdi},
                      LogCase{"LineEndsShown", "\xc2\x85\xe2\x80\xa8\xe2\x80\xa9" + Ie,
                              Fsi + "\\u0085\\u2028\\u2029" + Ie + Pdi}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed listing is no sweep that found nothing: the status says so, nothing is logged, asked or
// counted, and the next sweep asks for the list again.
struct ListingCase {
    // Used as the test's name suffix, so it must be unique and alphanumeric.
    const char* name;
    bool fails;
    // What the desktop holds. A case may fill it and still fail the listing, to show that none of
    // these windows is then touched.
    std::vector<TopLevelWindow> windows;
    std::string status;
    // Also the number of lines added and of requests made, since each window asked here takes its
    // request.
    std::int32_t count;
};

void PrintTo(const ListingCase& c, std::ostream* os) {
    *os << c.name;
}

class Listing : public ::testing::TestWithParam<ListingCase> {};

// Both the log and the count start with old content: the log must keep its line, while the count
// of 42 must be replaced even when the listing fails.
TEST_P(Listing, DecidesTheStatusAndTheCount) {
    RecordingWindows windows;
    windows.windows = GetParam().windows;
    windows.listingFails = GetParam().fails;
    RecordingView view;
    view.lines = {"earlier line"};
    std::int32_t count = 42;

    SweepBrowserWindows(windows, view, view, count);

    EXPECT_EQ(count, GetParam().count);
    // The last status shown; the ones before it are not looked at here.
    EXPECT_EQ(view.status, GetParam().status);
    // The earlier line plus one for each window closed.
    EXPECT_EQ(view.lines.size(), 1u + static_cast<std::size_t>(GetParam().count));
    EXPECT_EQ(windows.closed.size(), static_cast<std::size_t>(GetParam().count));
    // A failed listing is not tried again within the same sweep.
    EXPECT_EQ(windows.listings, 1);
    // The view hears once that the sweep has reported all, so it can show everything at once.
    EXPECT_EQ(view.endings, 1);
    // Nothing may be reported after the ending, or a view that draws only then would miss it.
    EXPECT_EQ(view.reportsSinceEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Listing,
    ::testing::Values(ListingCase{"Failed", true, {}, "Window list unavailable.", 0},
                      ListingCase{
                          "FailedThoughWindowsExist", true, {{1, "A " + Ie}}, "Window list unavailable.", 0},
                      ListingCase{"Empty", false, {}, "Internet Explorer Not Found.", 0},
                      ListingCase{"NoMatch", false, {{1, "Editor"}}, "Internet Explorer Not Found.", 0},
                      ListingCase{"OneMatch", false, {{1, "A " + Ie}}, "1 Closed.", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A failure must leave nothing behind that stops or alters the next sweep.
TEST(BrowserSweep, AfterAFailedListingTheNextSweepListsAgain) {
    RecordingWindows windows;
    windows.windows = {{1, "A " + Ie}};
    windows.listingFails = true;
    RecordingView view;
    std::int32_t count = 0;

    SweepBrowserWindows(windows, view, view, count);
    // Exactly one status: the not-found text is not shown first, so the list must be read before
    // any status is set.
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Window list unavailable."});
    // No request was made, so there is nothing to flush.
    EXPECT_EQ(windows.flushes, 0);

    windows.listingFails = false;
    SweepBrowserWindows(windows, view, view, count);
    // One listing for each sweep, summed by the fake.
    EXPECT_EQ(windows.listings, 2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(view.status, "1 Closed.");
    EXPECT_EQ(windows.closed, std::vector<WindowId>{1});
}

// Only a request the desktop took is logged and counted: one it could not be given is told on
// its own and in the status, and a window gone before its request is neither.
struct DeliveryCase {
    const char* name;
    // The windows whose request fails, each with the reason that the message must repeat.
    std::map<WindowId, std::string> undeliverable;
    // Windows that are still in the list but no longer exist when asked.
    std::set<WindowId> gone;
    // Given with their control characters as they are; the test escapes them for the log and
    // compares them unchanged with the report.
    std::vector<std::string> logged;  // titles
    std::string status;
    // The messages about requests that failed, one for each such window, in list order.
    std::vector<std::string> said;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) {
    *os << c.name;
}

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(Delivery, CountsOnlyTheRequestsTheDesktopTook) {
    RecordingWindows windows;
    // Three of the four match, so taken, lost and gone requests add up to 3. Window 4 has a line
    // feed in its title to show how each output treats it.
    windows.windows = {{1, "A " + Ie}, {2, "Editor"}, {3, "B " + Ie}, {4, "C\n" + Ie}};
    windows.undeliverable = GetParam().undeliverable;
    windows.gone = GetParam().gone;
    RecordingView view;
    // Starts at -1 so that an expected 0 can only come from the sweep.
    std::int32_t count = -1;

    const SweepReport report = SweepBrowserWindows(windows, view, view, count);

    std::vector<std::string> lines;
    // Taken by value because the line feed is replaced in it. Only the first one is, which is
    // enough for the titles in this table.
    for (std::string title : GetParam().logged) {
        // The log shows C's line feed escaped; the report keeps the title as it is.
        if (const std::size_t lf = title.find('\n'); lf != std::string::npos) title.replace(lf, 1, "\\n");
        lines.push_back(Isolated(title) + " : Close.");
    }
    EXPECT_EQ(view.lines, lines);
    EXPECT_EQ(report.asked, GetParam().logged);
    EXPECT_EQ(count, static_cast<std::int32_t>(GetParam().logged.size()));
    EXPECT_EQ(view.status, GetParam().status);
    EXPECT_EQ(view.said, GetParam().said);
    // The report holds one entry for each message said; windows that were gone appear in neither.
    EXPECT_EQ(report.notAsked.size(), GetParam().said.size());
    // Holds in each case of the table, even when all requests failed or all windows were gone.
    // Only a failed listing skips the flush.
    EXPECT_EQ(windows.flushes, 1);
}

// "OneLost" has 3 matches less 1 failure, hence "2 Closed. 1 could not be asked." When all fail
// the status still begins with "0 Closed.", but when all are gone nothing was asked or refused, so
// it stays at not found.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Delivery,
    ::testing::Values(DeliveryCase{"AllTaken", {}, {}, {"A " + Ie, "B " + Ie, "C\n" + Ie}, "3 Closed.", {}},
                      DeliveryCase{
                          "OneLost",
                          {{3, "the connection broke"}},
                          {},
                          {"A " + Ie, "C\n" + Ie},
                          "2 Closed. 1 could not be asked.",
                          {"nixer: \"B " + Ie + "\" could not be asked to close: the connection broke"}},
                      DeliveryCase{"AllLost",
                                   {{1, "no answer"}, {3, "no answer"}, {4, "no answer"}},
                                   {},
                                   {},
                                   "0 Closed. 3 could not be asked.",
                                   {"nixer: \"A " + Ie + "\" could not be asked to close: no answer",
                                    "nixer: \"B " + Ie + "\" could not be asked to close: no answer",
                                    // A line break in a title cannot forge a line of its own.
                                    "nixer: \"C\\n" + Ie + "\" could not be asked to close: no answer"}},
                      DeliveryCase{"OneGone", {}, {1}, {"B " + Ie, "C\n" + Ie}, "2 Closed.", {}},
                      DeliveryCase{"AllGone", {}, {1, 3, 4}, {}, "Internet Explorer Not Found.", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
