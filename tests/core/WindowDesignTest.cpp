/*
 * Checks that the design tables of the three windows are consistent in themselves: Tab order,
 * stacking order, labels, references by name, keys and Alt letters. The tables refer to controls
 * by name, so a misspelt or moved entry would compile and is caught only by checks such as these.
 * The tests loop over one list of windows and look names up with find and indexOf.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WindowDesign.h"

namespace nixer::Design {
namespace {

// A window has to be listed here to be covered by the loops below.
const Window* const Windows[] = {&MainWindow, &SettingWindow, &AboutWindow};

TEST(WindowDesign, TabOrderHasNoGapsOrRepeats) {
    for (const Window* window : Windows) {
        std::vector<int> orders;
        for (const Control& c : window->controls) {
            // A negative order marks a control that Tab does not reach, so it takes no place in
            // the sequence.
            if (c.tabOrder >= 0) orders.push_back(c.tabOrder);
        }
        std::sort(orders.begin(), orders.end());
        for (std::size_t i = 0; i < orders.size(); ++i) {
            // After sorting, each order must equal its index: 0, 1, 1 fails at index 2 and 0, 2
            // fails at index 1.
            EXPECT_EQ(orders[i], static_cast<int>(i)) << "no gaps or repeats in " << window->name;
        }
    }
}

// A dialog manager tabs in stacking order, so the table's order must agree with the Tab order,
// and a panel must come before the controls it holds.
TEST(WindowDesign, StackingOrderAgreesWithTabOrderAndPanelsComeFirst) {
    for (const Window* window : Windows) {
        // Starts below zero so that the first order, 0, counts as an increase.
        int last = -1;
        for (std::size_t i = 0; i < window->controls.size(); ++i) {
            const Control& c = window->controls[i];
            if (c.tabOrder >= 0) {
                EXPECT_GT(c.tabOrder, last) << c.name;
                last = c.tabOrder;
            }
            if (!c.parent.empty()) {
                // Strictly less, so a control naming itself as parent fails too.
                EXPECT_LT(window->indexOf(c.parent), i) << c.name;
            }
        }
    }
}

// Windows names a control without a caption of its own after the label just before it among its
// window's children, which follow the table's order.
TEST(WindowDesign, ALabelStandsRightBeforeTheControlItNames) {
    for (const Window* window : Windows) {
        for (std::size_t i = 0; i < window->controls.size(); ++i) {
            const Control& c = window->controls[i];
            if (c.label.empty()) continue;
            // An assertion rather than an expectation, as the next line dereferences the result.
            ASSERT_NE(window->find(c.label), nullptr) << c.name;
            EXPECT_EQ(window->find(c.label)->kind, Kind::Label) << c.name;
            EXPECT_EQ(window->indexOf(c.label) + 1, i) << c.name;
        }
    }
}

TEST(WindowDesign, EveryNameTheTablesUseExists) {
    for (const Window* window : Windows) {
        SCOPED_TRACE(std::string(window->name));
        std::set<std::string_view> names;
        for (const Control& c : window->controls) {
            // insert reports false in second when the name is already there. A repeated name would
            // make lookups by name ambiguous.
            EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
            if (!c.parent.empty()) {
                ASSERT_NE(window->find(c.parent), nullptr) << c.name;
                EXPECT_EQ(window->find(c.parent)->kind, Kind::Panel) << c.name;
            }
            if (c.kind == Kind::UpDown) {
                ASSERT_NE(window->find(c.buddy), nullptr) << c.name;
                EXPECT_EQ(window->find(c.buddy)->kind, Kind::Edit);
                EXPECT_LT(c.range.minimum, c.range.maximum);
            }
            // Only what Tab reaches can hold the focus, so only it has keys of its own.
            if (c.tabOrder < 0) {
                EXPECT_EQ(c.keys, NoFocus) << c.name;
            }
        }
        for (std::string_view button : {window->defaultButton, window->cancelButton}) {
            if (button.empty()) continue;
            ASSERT_NE(window->find(button), nullptr) << button;
            EXPECT_EQ(window->find(button)->kind, Kind::Button);
        }
        for (const Control& c : window->controls) {
            for (Key key : {c.keys.escape, c.keys.enter, c.keys.space}) {
                // A key that presses the default or cancel button needs the window to name one.
                if (key == Key::PressDefault) {
                    EXPECT_FALSE(window->defaultButton.empty()) << c.name;
                }
                if (key == Key::PressCancel) {
                    EXPECT_FALSE(window->cancelButton.empty()) << c.name;
                }
            }
        }
    }
}

TEST(WindowDesign, AltLettersAreTheMarkedOnesAndOnePerButton) {
    EXPECT_EQ(AltLetter("E&xit"), 'x');
    EXPECT_EQ(AltLetter("&Nixer"), 'n');
    EXPECT_EQ(AltLetter("OK"), std::nullopt);
    // A doubled ampersand stands for the character itself and marks nothing, so in the next
    // caption only the third one marks a letter.
    EXPECT_EQ(AltLetter("a && b"), std::nullopt);
    EXPECT_EQ(AltLetter("a && &b"), 'b');
    EXPECT_EQ(AltLetter("trailing &"), std::nullopt);
    for (const Window* window : Windows) {
        // Made anew for each window, since a letter may recur in another window but not within
        // one.
        std::set<char> letters;
        for (const Control& c : window->controls) {
            if (auto letter = AltLetter(c.caption)) {
                EXPECT_TRUE(letters.insert(*letter).second) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace nixer::Design
