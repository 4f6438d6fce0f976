/*
 * Checks the conversions between window frames in pixels and in 96-dpi design units, and from
 * workspace to screen coordinates. Tables of worked cases fix the expected rounding, and sweeps
 * over thousands of positions show that storing and reading a frame repeatedly does not make it
 * drift. No window is created: the functions get plain rectangles and densities.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "WindowFrame.h"

namespace nixer {
namespace {

// RECT has no equality operator; comparing edge by edge also shows which one differs.
void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// A work area at a density, in design units: rounded inward, and a frame filling it is inside
// the work area in pixels.
TEST(Win32WorkAreaInDesignUnits, RoundsInwardSoAFrameFillingItStaysOnTheScreen) {
    struct Row {
        RECT work;
        UINT dpi;
        // Left, top, width and height, unlike the RECT above, which holds four edges.
        WindowBounds area;
    };
    // Take {1, 1, 1024, 768} at 144 dpi, 1.5 pixels to a unit. Left and top 0.67 go up to 1, and
    // right 682.67 goes down to 682, giving width 681. The bottom is exactly 512, but height 511
    // would become 767 pixels from a top of 2 and end at 769, past 768, so 510 is expected.
    for (const Row& row :
         {Row{{0, 0, 1024, 768}, 96, {0, 0, 1024, 768}},
          Row{{-1280, 40, 0, 1024}, 96, {-1280, 40, 1280, 984}},
          Row{{0, 0, 1024, 768}, 144, {0, 0, 682, 512}}, Row{{0, 0, 1025, 769}, 144, {0, 0, 683, 512}},
          Row{{1, 1, 1024, 768}, 144, {1, 1, 681, 510}}, Row{{-1025, -3, 0, 767}, 144, {-683, -2, 683, 513}},
          Row{{0, 0, 1366, 728}, 120, {0, 0, 1092, 582}}, Row{{0, 0, 3840, 2160}, 192, {0, 0, 1920, 1080}}}) {
        SCOPED_TRACE(std::to_string(row.work.left) + "," + std::to_string(row.work.top) + " " +
                     std::to_string(row.dpi));
        const WindowBounds area = WorkAreaInDesignUnits(row.work, row.dpi);
        EXPECT_EQ(area, row.area);
        // Position and size are rounded again on the way back to pixels, so rounding inward once
        // is not proof enough; the edges are checked too.
        const RECT filled = FrameInPixels(area, row.dpi);
        EXPECT_GE(filled.left, row.work.left);
        EXPECT_GE(filled.top, row.work.top);
        EXPECT_LE(filled.right, row.work.right);
        EXPECT_LE(filled.bottom, row.work.bottom);
    }
}

// A restored frame as GetWindowPlacement gives it, on a monitor with its taskbar somewhere, and the
// frame on screen. The screens: a 1920 x 1080 primary monitor and a second one beside it.
struct WorkspaceCase {
    const char* name;
    RECT monitor;
    RECT work;
    // Such a window's placement is already in screen coordinates and must not be shifted.
    bool toolWindow;
    RECT placement;
    RECT screen;
    friend void PrintTo(const WorkspaceCase& row, std::ostream* out) { *out << row.name; }
};

class Win32WorkspaceToScreen : public testing::TestWithParam<WorkspaceCase> {};

TEST_P(Win32WorkspaceToScreen, ShiftsByTheWorkAreasOffsetOnTheWindowsMonitor) {
    const WorkspaceCase& row = GetParam();
    // The shift is the work area's corner minus the monitor's corner, not the work area's corner
    // itself. On the right-hand monitor it is 1982 - 1920 = 62, so 2100 becomes 2162. On the
    // left-hand one, -160 - -200 = 40 takes the top from -100 to -60.
    ExpectRect(WorkspaceToScreen(row.placement, row.monitor, row.work, row.toolWindow), row.screen);
}

// Taskbars at the bottom or right leave the work area's top-left corner in place, so those rows
// expect no change.
INSTANTIATE_TEST_SUITE_P(Taskbars, Win32WorkspaceToScreen,
                         testing::Values(WorkspaceCase{"Bottom",
                                                       {0, 0, 1920, 1080},
                                                       {0, 0, 1920, 1040},
                                                       false,
                                                       {214, 171, 573, 359},
                                                       {214, 171, 573, 359}},
                                         WorkspaceCase{"Right",
                                                       {0, 0, 1920, 1080},
                                                       {0, 0, 1858, 1080},
                                                       false,
                                                       {214, 171, 573, 359},
                                                       {214, 171, 573, 359}},
                                         WorkspaceCase{"Left",
                                                       {0, 0, 1920, 1080},
                                                       {62, 0, 1920, 1080},
                                                       false,
                                                       {214, 171, 573, 359},
                                                       {276, 171, 635, 359}},
                                         WorkspaceCase{"Top",
                                                       {0, 0, 1920, 1080},
                                                       {0, 40, 1920, 1080},
                                                       false,
                                                       {214, 171, 573, 359},
                                                       {214, 211, 573, 399}},
                                         WorkspaceCase{"LeftOnASecondMonitorAtTheRight",
                                                       {1920, 0, 3840, 1200},
                                                       {1982, 0, 3840, 1200},
                                                       false,
                                                       {2100, 50, 2459, 238},
                                                       {2162, 50, 2521, 238}},
                                         WorkspaceCase{"TopOnASecondMonitorAtTheLeft",
                                                       {-1280, -200, 0, 824},
                                                       {-1280, -160, 0, 824},
                                                       false,
                                                       {-1000, -100, -641, 88},
                                                       {-1000, -60, -641, 128}},
                                         WorkspaceCase{"ToolWindowIsInScreenCoordinates",
                                                       {0, 0, 1920, 1080},
                                                       {62, 40, 1920, 1080},
                                                       true,
                                                       {214, 171, 573, 359},
                                                       {214, 171, 573, 359}}),
                         [](const testing::TestParamInfo<WorkspaceCase>& info) {
                             return std::string(info.param.name);
                         });

// The frame in pixels at a density and in the 96-dpi units Nixer.ini keeps.
struct DensityCase {
    const char* name;
    UINT dpi;
    // Four edges in pixels, while units holds left, top, width and height.
    RECT pixels;
    WindowBounds units;
    friend void PrintTo(const DensityCase& row, std::ostream* out) { *out << row.name; }
};

class Win32FrameUnits : public testing::TestWithParam<DensityCase> {};

TEST_P(Win32FrameUnits, PixelsAtTheDensityAreStoredIn96DpiUnits) {
    const DensityCase& row = GetParam();
    EXPECT_EQ(FrameInDesignUnits(row.pixels, row.dpi), row.units);
    // The same row is checked in both directions, so its pixels must be exactly what its units
    // give; a frame that merely rounds to those units would fail here.
    ExpectRect(FrameInPixels(row.units, row.dpi), row.pixels);
}

// Sizes are scaled on their own, not taken from scaled edges. At 120 dpi, left 214 gives 267.5,
// rounded to 268, and width 359 gives 448.75, rounded to 449, so the right edge is 717. Scaling
// the right edge 573 directly would give 716.
INSTANTIATE_TEST_SUITE_P(
    Densities, Win32FrameUnits,
    testing::Values(DensityCase{"Design96", 96, {214, 171, 573, 359}, {214, 171, 359, 188}},
                    DensityCase{"Design120", 120, {268, 214, 717, 449}, {214, 171, 359, 188}},
                    DensityCase{"Design144", 144, {321, 257, 860, 539}, {214, 171, 359, 188}},
                    DensityCase{"Design192", 192, {428, 342, 1146, 718}, {214, 171, 359, 188}},
                    DensityCase{"OffScreen144", 144, {-3000, -1350, -2463, -1066}, {-2000, -900, 358, 189}},
                    DensityCase{"Odd120", 120, {-1, 1, 600, 376}, {-1, 1, 481, 300}}),
    [](const testing::TestParamInfo<DensityCase>& info) { return std::string(info.param.name); });

// The tests below depend on this range. From 96 dpi up, a unit is at least one pixel, so rounding
// to pixels loses no unit. Up to 288 dpi, a unit is at most 3 pixels, so the nearest whole unit is
// at most one pixel away. At 384 dpi it could be two, and the one-pixel bound would fail.
constexpr UINT Densities[] = {96, 120, 144, 168, 192, 288};

// A stored value read into pixels and written again comes back unchanged, run after run.
TEST(Win32FrameUnitsRoundTrip, StoredValuesComeBackUnchangedAtEveryDensity) {
    for (const UINT dpi : Densities) {
        for (int value = -4000; value <= 4000; ++value) {
            // Mixes signs and sizes in one sweep: the width runs from 0 to 8000 while the height
            // runs from 8001 down to 1.
            const WindowBounds stored{value, -value, value + 4000, 4001 - value};
            // Stops at the first mismatch, as one rounding mistake could otherwise report
            // thousands.
            ASSERT_EQ(FrameInDesignUnits(FrameInPixels(stored, dpi), dpi), stored)
                << dpi << " dpi, " << value;
        }
    }
}

// Any frame in pixels, odd sizes at odd densities included, is stored once and from then on kept:
// the window it is read into stores the same values again.
TEST(Win32FrameUnitsRoundTrip, AnyFrameIsStoredOnceAndThenKept) {
    for (const UINT dpi : Densities) {
        for (int pixels = -4000; pixels <= 4000; ++pixels) {
            // The size stays fixed at an odd 4001 x 3001 while the position moves, so edges fall
            // on every remainder of the scale.
            const RECT frame{pixels, pixels / 2, pixels + 4001, pixels / 2 + 3001};
            const WindowBounds first = FrameInDesignUnits(frame, dpi);
            const RECT read = FrameInPixels(first, dpi);
            // The first store may round; the second must not change anything. At 192 dpi, width
            // 4001 is 2000.5 units, stored as 2001, read as 4002 pixels and stored as 2001 again.
            ASSERT_EQ(FrameInDesignUnits(read, dpi), first) << dpi << " dpi, " << pixels;
            // The window read back is within a pixel of the one that was stored.
            ASSERT_LE(std::abs(read.left - frame.left), 1) << dpi << " dpi, " << pixels;
            // The width is compared apart from the position, since each is rounded by itself and
            // the errors could add up at the right edge.
            ASSERT_LE(std::abs((read.right - read.left) - (frame.right - frame.left)), 1)
                << dpi << " dpi, " << pixels;
        }
    }
}

}  // namespace
}  // namespace nixer
