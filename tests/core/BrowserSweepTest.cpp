#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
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

TEST(BrowserSweep, NoMatchLeavesLogAndReportsNotFound) {
    RecordingWindows windows;
    windows.windows = {{1, "Terminal"}, {2, ""}, {3, "Nixer Version 1.20"}};
    RecordingView view;
    view.lines = {"earlier line"};
    std::int32_t count = 42;

    SweepBrowserWindows(windows, view, count);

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

    SweepBrowserWindows(windows, view, count);

    EXPECT_EQ(count, 3);
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Home - Microsoft Internet Explorer : Close.",
                                                    "Microsoft Internet Explorer : Close.",
                                                    "x Microsoft Internet Explorer y : Close."}));
    EXPECT_EQ(windows.closed, (std::vector<WindowId>{10, 12, 13}));
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Internet Explorer Not Found.", "1 Closed.",
                                                       "2 Closed.", "3 Closed."}));
    EXPECT_EQ(windows.flushes, 1);
}

TEST(BrowserSweep, SecondSweepCountsAgainFromZeroAndKeepsTheLog) {
    RecordingWindows windows;
    windows.windows = {{1, "A Microsoft Internet Explorer"}, {2, "B Microsoft Internet Explorer"}};
    RecordingView view;
    std::int32_t count = 0;

    SweepBrowserWindows(windows, view, count);
    windows.windows = {{2, "B Microsoft Internet Explorer"}};  // A closed, B ignored the request
    SweepBrowserWindows(windows, view, count);

    EXPECT_EQ(count, 1);
    EXPECT_EQ(view.lines, (std::vector<std::string>{"A Microsoft Internet Explorer : Close.",
                                                    "B Microsoft Internet Explorer : Close.",
                                                    "B Microsoft Internet Explorer : Close."}));
    EXPECT_EQ(windows.closed, (std::vector<WindowId>{1, 2, 2}));
    EXPECT_EQ(view.statuses.back(), "1 Closed.");
}

struct MatchCase {
    std::string title;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.title);
}

class TitleMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TitleMatch, IsAnExactCaseSensitiveSubstring) {
    RecordingWindows windows;
    windows.windows = {{7, GetParam().title}};
    RecordingView view;
    std::int32_t count = 0;
    SweepBrowserWindows(windows, view, count);
    EXPECT_EQ(count, GetParam().matches ? 1 : 0);
    EXPECT_EQ(windows.closed.size(), GetParam().matches ? 1u : 0u);
}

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

TEST(CutTitle, KeepsAtMost254CharactersAndNeverSplitsASequence) {
    const std::string ascii(300, 'a');
    EXPECT_EQ(CutTitle(ascii), std::string(254, 'a'));

    std::string kana;
    for (int i = 0; i < 300; ++i) kana += "\xe3\x81\x82";  // あ, 3 bytes each
    EXPECT_EQ(CutTitle(kana).size(), 254u * 3);

    // 253 ASCII characters then a 4-byte character: it is the 254th, kept whole.
    const std::string emoji = std::string(253, 'a') + "\xf0\x9f\x98\x80" + "tail";
    EXPECT_EQ(CutTitle(emoji), std::string(253, 'a') + "\xf0\x9f\x98\x80");

    // Invalid bytes count one character each.
    EXPECT_EQ(CutTitle(std::string(300, '\xff')).size(), 254u);
    EXPECT_EQ(CutTitle("short"), "short");
}

TEST(BrowserSweep, OnlyTheFirst254CharactersAreSearchedAndLogged) {
    RecordingWindows windows;
    const std::string match(ConstDef::WindowMatchText);
    const std::string inside = std::string(254 - match.size(), 'x') + match + "tail";
    const std::string straddling = std::string(250, 'x') + match;
    windows.windows = {{1, inside}, {2, straddling}};
    RecordingView view;
    std::int32_t count = 0;

    SweepBrowserWindows(windows, view, count);

    EXPECT_EQ(windows.closed, std::vector<WindowId>{1});
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_EQ(view.lines[0], inside.substr(0, 254) + " : Close.");
}

TEST(BrowserSweep, FormatDirectivesInTitlesAreLoggedLiterally) {
    RecordingWindows windows;
    windows.windows = {{1, "%s%n%d Microsoft Internet Explorer %x"}};
    RecordingView view;
    std::int32_t count = 0;
    SweepBrowserWindows(windows, view, count);
    EXPECT_EQ(view.lines, std::vector<std::string>{"%s%n%d Microsoft Internet Explorer %x : Close."});
}

}  // namespace
}  // namespace nixer
