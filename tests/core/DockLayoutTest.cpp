/*
 * Checks the rectangles DockLayout gives the controls of a window for a client size and a scale
 * function. Small constexpr windows pin down the docking order and nesting, and the real
 * MainWindow is laid out at its designed size, larger, smaller than its edges, and at 150 %.
 * Results are matched to controls by index, so expected rectangles stand in the order of the
 * window's control table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DockLayout.h"

namespace nixer::Design {
namespace {

// The scale for the cases at design size, since DockLayout takes a function and not a factor.
int Unscaled(int length) {
    return length;
}

// 144 dpi as Windows scales the design: to the nearest pixel, halves away from zero.
int At144Dpi(int length) {
    const int scaled = length * 144;
    // Adding 48, half of 96, before dividing rounds to the nearest pixel: 3 gives 432, then 480 /
    // 96 = 5. Integer division cuts toward zero, so a negative length is rounded as a positive one
    // and negated, and -3 gives -5.
    return scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96);
}

// Each edge's controls in table order, the Client one before them all in the table.
constexpr Control Stacked[] = {
    {.name = "Fill", .kind = Kind::Memo, .rect = {0, 0, 10, 10}, .dock = Dock::Client},
    {.name = "Top1", .kind = Kind::Panel, .rect = {0, 0, 0, 3}, .dock = Dock::Top},
    {.name = "Bottom1", .kind = Kind::Panel, .rect = {0, 0, 0, 5}, .dock = Dock::Bottom},
    {.name = "Top2", .kind = Kind::Panel, .rect = {0, 0, 0, 4}, .dock = Dock::Top},
    {.name = "Right1", .kind = Kind::Panel, .rect = {0, 0, 7, 0}, .dock = Dock::Right},
    {.name = "Left1", .kind = Kind::Panel, .rect = {0, 0, 2, 0}, .dock = Dock::Left},
    {.name = "Bottom2", .kind = Kind::Panel, .rect = {0, 0, 0, 1}, .dock = Dock::Bottom},
    {.name = "Left2", .kind = Kind::Panel, .rect = {0, 0, 6, 0}, .dock = Dock::Left},
};
// In a client of 40 by 30, the tops take 3 and 4 and the bottoms 5 and 1, leaving rows 7 to 24.
// The lefts take 2 and 6 and the right 7, leaving columns 8 to 33. Fill gets that rest, 25 by 17
// at (8, 7), though it stands first in the table and was designed as 10 by 10.
constexpr Window StackedWindow{.name = "Stacked", .controls = Stacked};

// A panel's docked children are laid out within the panel; the others keep their place in it.
constexpr Control Nested[] = {
    {.name = "Side", .kind = Kind::Panel, .rect = {0, 0, 20, 0}, .dock = Dock::Right},
    {.name = "Header", .kind = Kind::Label, .parent = "Side", .rect = {0, 0, 0, 5}, .dock = Dock::Top},
    {.name = "Knob", .kind = Kind::Button, .parent = "Side", .rect = {2, 3, 10, 4}},
    {.name = "Rest", .kind = Kind::Memo, .parent = "Side", .dock = Dock::Client},
    {.name = "Free", .kind = Kind::Button, .rect = {1, 2, 3, 4}},
};
// In a client of 50 by 30, Side lands at x = 30, so Knob, at (2, 3) within it, is expected at (32,
// 3). Knob is not docked: it takes no room from Rest, which starts right under Header at y = 5,
// and it may overlap both.
constexpr Window NestedWindow{.name = "Nested", .controls = Nested};

struct Case {
    std::string what;
    const Window* window;
    int width;
    int height;
    int (*scale)(int);
    // Positions count from the window's client area, also for a control inside a panel.
    std::vector<Rect> expected;  // in table order
};

// In the small window, docked sizes stop at zero but positions may go negative: a right panel 77
// wide in a client of 50 starts at -27. At 150 % that panel is 115.5 pixels, rounded to 116, so it
// starts at 527 - 116 = 411.
std::vector<Case> Cases() {
    return {
        {"the main window at its designed client size gives each control its designed place", &MainWindow,
         MainWindow.client.width, MainWindow.client.height, Unscaled,
         [] {
             // Computed from the table, so this row follows a change to the design. The other
             // MainWindow rows are literal numbers and have to be worked out again.
             std::vector<Rect> designed;
             for (const Control& c : MainWindow.controls) designed.push_back(MainWindow.inClient(c));
             return designed;
         }()},
        {"the main window made larger: the log takes the growth, the buttons keep to the right edge",
         &MainWindow,
         500,
         300,
         Unscaled,
         {{4, 6, 419, 271},
          {0, 0, 500, 6},
          {0, 6, 4, 271},
          {423, 6, 77, 271},
          {428, 10, 68, 25},
          {429, 42, 68, 25},
          {429, 74, 68, 25},
          {428, 106, 68, 25},
          {0, 281, 500, 19},
          {0, 277, 500, 4}}},
        {"the main window smaller than its edges: nothing of negative size, the status bar at the bottom",
         &MainWindow,
         50,
         20,
         Unscaled,
         {{4, 6, 0, 0},
          {0, 0, 50, 6},
          {0, 6, 4, 0},
          {-27, 6, 77, 0},
          {-22, 10, 68, 25},
          {-21, 42, 68, 25},
          {-21, 74, 68, 25},
          {-22, 106, 68, 25},
          {0, 1, 50, 19},
          {0, 2, 50, 4}}},
        {"the main window at 150 %: docked sizes scaled as lengths, a button's edges scaled",
         &MainWindow,
         527,
         242,
         At144Dpi,
         {{6, 9, 405, 198},
          {0, 0, 527, 9},
          {0, 9, 6, 198},
          {411, 9, 116, 198},
          {419, 15, 102, 38},
          {420, 63, 102, 38},
          {420, 111, 102, 38},
          {419, 159, 102, 38},
          {0, 213, 527, 29},
          {0, 207, 527, 6}}},
        {"Top, then Bottom, then Left, then Right, each edge in table order, Client last",
         &StackedWindow,
         40,
         30,
         Unscaled,
         {{8, 7, 25, 17},
          {0, 0, 40, 3},
          {0, 25, 40, 5},
          {0, 3, 40, 4},
          {33, 7, 7, 17},
          {0, 7, 2, 17},
          {0, 24, 40, 1},
          {2, 7, 6, 17}}},
        {"children of a docked panel, docked within it or kept at their place in it",
         &NestedWindow,
         50,
         30,
         Unscaled,
         {{30, 0, 20, 30}, {30, 0, 20, 5}, {32, 3, 10, 4}, {30, 5, 20, 25}, {1, 2, 3, 4}}},
    };
}

TEST(DockLayout, PlacesEveryControlAsAFormAlignsItsChildren) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> rects = DockLayout(*c.window, c.width, c.height, c.scale);
        // Ends the test on a mismatch, as the loop below indexes the expected rectangles and the
        // control table by the position in the result.
        ASSERT_EQ(rects.size(), c.expected.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            const Rect& e = c.expected[i];
            EXPECT_EQ(r, e) << c.window->controls[i].name << ": got " << r.left << "," << r.top << " "
                            << r.width << "x" << r.height << ", expected " << e.left << "," << e.top << " "
                            << e.width << "x" << e.height;
        }
    }
}

}  // namespace
}  // namespace nixer::Design
