/*
 * Checks that a stored window rectangle is brought inside a work area, and that the centre of a
 * rectangle is found, with values up to both ends of the 32-bit range. Each fitting case is a row
 * of stored bounds, work area and expected bounds, which one parameterised test hands to
 * FitToWorkArea and compares whole. The centres have a small table of their own, walked inside a
 * single test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "WindowFit.h"

namespace nixer {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// A 1280 x 1024 screen without bars, and a second screen right of it with a 24-pixel bar on top.
constexpr WindowBounds Screen{0, 0, 1280, 1024};
// Its right edge is 1280 + 1024 = 2304 and its bottom edge 24 + 744 = 768; the expected places on
// this screen follow from these two sums.
constexpr WindowBounds Second{1280, 24, 1024, 744};

struct FitCase {
    const char* name;
    WindowBounds stored;
    WindowBounds workArea;
    WindowBounds fitted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of FitCase;
// a failure then shows the case's name instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class FitToWorkAreaTest : public ::testing::TestWithParam<FitCase> {};

// The order matters: the place can only be limited once the final size is known. A stored width of
// 4000 first becomes 1280, which leaves 0 as the only left edge that fits the first screen.
TEST_P(FitToWorkAreaTest, SizeIsClampedThenThePlaceMovedOnlyAsFarAsItTakes) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitToWorkArea(c.stored, c.workArea), c.fitted);
}

// The furthest place is the area's far edge less the fitted size: 1280 - 359 = 921 and 1024 - 188
// = 836 on the first screen, 2304 - 359 = 1945 and 768 - 188 = 580 on the second. Sizes of zero or
// less become 1, hence 1279 and 1023 for the largest place. An empty work area returns the stored
// bounds untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitToWorkAreaTest,
    ::testing::Values(
        FitCase{"DesignFits", {214, 171, 359, 188}, Screen, {214, 171, 359, 188}},
        FitCase{"WholeScreenFits", {0, 0, 1280, 1024}, Screen, {0, 0, 1280, 1024}},
        FitCase{"TinyFits", {20, 10, 60, 30}, Screen, {20, 10, 60, 30}},
        FitCase{"HugeSizeShrinksToTheArea", {214, 171, 40000, 40000}, Screen, {0, 0, 1280, 1024}},
        FitCase{"WiderOnlyKeepsItsHeight", {214, 171, 4000, 188}, Screen, {0, 171, 1280, 188}},
        FitCase{"BeyondTheRightAndBottom", {3000, 2000, 359, 188}, Screen, {921, 836, 359, 188}},
        FitCase{"BeyondTheLeftAndTop", {-2000, -900, 359, 188}, Screen, {0, 0, 359, 188}},
        FitCase{"PartlyOffTheRightEdge", {1000, 100, 359, 188}, Screen, {921, 100, 359, 188}},
        FitCase{"LargestValues", {Max, Max, Max, Max}, Screen, {0, 0, 1280, 1024}},
        FitCase{"SmallestPlaceLargestSize", {Min, Min, Max, Max}, Screen, {0, 0, 1280, 1024}},
        FitCase{"LargestPlaceSmallestSize", {Max, Max, Min, Min}, Screen, {1279, 1023, 1, 1}},
        FitCase{"EmptySizeBecomesTheMinimum", {100, 100, 0, -5}, Screen, {100, 100, 1, 1}},
        FitCase{"FitsTheSecondScreen", {1400, 100, 359, 188}, Second, {1400, 100, 359, 188}},
        FitCase{"UnderTheSecondScreensBar", {1400, 0, 359, 188}, Second, {1400, 24, 359, 188}},
        FitCase{"BeyondTheSecondScreen", {3000, 2000, 359, 188}, Second, {1945, 580, 359, 188}},
        FitCase{"HugeOnTheSecondScreen", {1300, 30, Max, Max}, Second, {1280, 24, 1024, 744}},
        FitCase{"NoScreenKnownChangesNothing", {3000, 2000, 40000, 40000}, {}, {3000, 2000, 40000, 40000}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Half the size is rounded down and added to the place: 214 + 359 / 2 = 393. Sums outside the
// 32-bit range stop at its ends, while Min + Max / 2 = -1073741825 still fits and must come out
// exact.
TEST(CentreOfTest, IsTheMiddleOfTheBoundsWithoutOverflow) {
    struct Row {
        WindowBounds bounds;
        DesktopPoint centre;
    };
    for (const Row& row : {Row{{214, 171, 359, 188}, {393, 265}}, Row{{-2000, -900, 359, 188}, {-1821, -806}},
                           Row{{Max, Max, Max, Max}, {Max, Max}}, Row{{Min, Min, Min, Min}, {Min, Min}},
                           Row{{Min, 0, Max, 0}, {-1073741825, 0}}}) {
        EXPECT_EQ(CentreOf(row.bounds), row.centre) << row.bounds.left << "," << row.bounds.top;
    }
}

}  // namespace
}  // namespace nixer
