/*
 * Checks how SettingDialog turns a check box and a text field into one integer delay, where 0
 * means off, and back again. The dialog works on three things the fixture owns: the view, the
 * exitTime variable it changes in place, and an in-memory file store. FormShow carries the delay
 * into the controls, a change of the box runs a refresh that enables the edit and may convert its
 * text, and OkButtonClick converts, stores in memory, writes the file and closes, in that order.
 * Tables of texts pin down which spellings count as integers at each of these steps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FakeFileStore.h"
#include "Int32.h"
#include "IntConv.h"
#include "InvalidIntegerError.h"
#include "SettingDialog.h"
#include "SettingsFile.h"

namespace nixer {
namespace {

const std::string SettingsPath = "/settings/Nixer.ini";

// The dialog's three values as plain data, as the form holds them between showings.
class FakeSettingView final : public SettingView {
public:
    bool checked() const override { return boxChecked; }
    // Only stores the state and calls nothing back, so each refresh counted in enableWrites was
    // started by the dialog's own code or by the test.
    void setChecked(bool value) override { boxChecked = value; }
    std::string editText() const override { return text; }
    void setEditText(std::string_view value) override { text = std::string(value); }
    bool editEnabled() const override { return enabled; }
    void setEditEnabled(bool value) override {
        enabled = value;
        ++enableWrites;  // every refresh sets the edit's enabled state exactly once
    }
    void closeDialog() override { closed = true; }

    bool boxChecked = false;  // as created: box clear, edit "0"
    std::string text = "0";
    bool enabled = true;
    bool closed = false;
    int enableWrites = 0;
};

// The tables' texts are short; the one control among them, a tab, is quoted escaped.
std::string QuotedError(const std::string& text) {
    std::string quoted = text;
    // Replaces the first tab only, which is enough as no table text holds two. A tab followed by 1
    // is expected in the message as a backslash, a t and the 1.
    if (const std::size_t tab = quoted.find('\t'); tab != std::string::npos) quoted.replace(tab, 1, "\\t");
    return "'" + quoted + "' is not a valid integer value";
}

class SettingDialogTest : public ::testing::Test {
protected:
    // Whether the file holds the ExitTime line as the settings file writes it.
    bool FileHoldsExitTime(std::int32_t value) {
        auto content = store.read(SettingsPath);
        // A missing file counts as not holding the line. The line end is part of the search, so
        // looking for 1 does not match ExitTime=12.
        return content && content->find("ExitTime=" + IntToText(value) + "\r\n") != std::string::npos;
    }

    FakeSettingView view;
    test::FakeFileStore store;
    std::int32_t exitTime = 5;
    // Comes last because it is built from the members above. It works on exitTime itself, so tests
    // set the variable before a call and read the result from it afterwards.
    SettingDialog dialog{view, exitTime, store, SettingsPath};
};

// A text too long to show whole is quoted cut, as a refused argument is, so the error box fits
// its screen.
TEST_F(SettingDialogTest, AnOverlongTextIsQuotedCut) {
    view.boxChecked = true;
    view.text = std::string(400, 'x');
    try {
        dialog.OkButtonClick();
        FAIL() << "no conversion error";
    } catch (const InvalidIntegerError& error) {
        // Of the 400 letters 40 are kept, followed by three dots inside the quotes.
        EXPECT_EQ(error.what(), "'" + std::string(40, 'x') + "...' is not a valid integer value");
    }
    EXPECT_FALSE(view.closed);
}

// ---- Showing ----

struct ShowCase {
    std::int32_t exitTime;
    bool checkedBefore;
    std::string textBefore;  // left behind by an earlier, cancelled visit
    bool expectOn;
    // One refresh always ends the showing, and flipping the box adds another: delay 5 with a clear
    // box gives 2, with a checked box 1.
    int expectRefreshes;  // 2 when the box's state changes, 1 otherwise
};

// GoogleTest finds this overload by the parameter's type and uses it to describe a failing row;
// without it the struct would be printed as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << "ExitTime " << c.exitTime << ", before: " << (c.checkedBefore ? "checked" : "clear") << " \""
        << c.textBefore << "\"";
}

// Adds the table parameter to the existing fixture, so these tests get the same view, store and
// dialog as the plain ones.
class SettingDialogShowTest : public SettingDialogTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SettingDialogShowTest, ShowsTheDelayAndItsOnOffState) {
    const ShowCase& c = GetParam();
    exitTime = c.exitTime;
    view.boxChecked = c.checkedBefore;
    view.text = c.textBefore;
    // Starts the edit in the state that matches the box, as an earlier visit would have left it.
    view.enabled = c.checkedBefore;

    ASSERT_NO_THROW(dialog.FormShow());

    // The delay's text must replace the leftover before a refresh converts anything, or "abc"
    // would throw. For delay 0 the box must also be clear by the time a refresh looks at the text,
    // or "0" would be turned into "1".
    EXPECT_EQ(view.text, IntToText(c.exitTime));
    EXPECT_EQ(view.boxChecked, c.expectOn);
    EXPECT_EQ(view.enabled, c.expectOn);
    EXPECT_EQ(view.enableWrites, c.expectRefreshes);
    // Showing is read-only for the delay and the file, even where the controls had to change.
    EXPECT_EQ(exitTime, c.exitTime);
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(store.writes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingDialogShowTest,
    ::testing::Values(ShowCase{5, false, "0", true, 2},     // the default at the first showing
                      ShowCase{0, false, "0", false, 1},    // off, nothing changes state
                      ShowCase{0, true, "abc", false, 2},   // letters left behind are replaced first
                      ShowCase{5, true, "abc", true, 1},    // same, with the box already boxChecked
                      ShowCase{7, true, "", true, 1},       // empty text left behind
                      ShowCase{0, true, "0", false, 2},     // confirmed 0 on an earlier visit
                      ShowCase{-5, false, "0", true, 2},    // negative counts as on
                      ShowCase{120, false, "60", true, 2},  // beyond the arrows' range
                      ShowCase{1, false, "0", true, 2},     // the smallest delay
                      ShowCase{test::Int32Max, false, "0", true, 2},   // largest value
                      ShowCase{test::Int32Min, false, "0", true, 2},   // its decimal text converts back
                      ShowCase{test::Int32Min, true, "x", true, 1}));  // and again with the box boxChecked

TEST_F(SettingDialogTest, ARefreshRunTwiceEndsAsARefreshRunOnce) {
    for (std::int32_t value : {0, 1, 5, -5, 120, test::Int32Min, test::Int32Max}) {
        SCOPED_TRACE(value);
        FakeSettingView once;
        std::int32_t shared = value;
        // Both dialogs of a pass refer to the same delay, and each has its own view, so the number
        // of clicks is the only difference between them.
        SettingDialog single(once, shared, store, SettingsPath);
        once.text = IntToText(value);
        // Matches the box to the value, as a showing would. For 0 the box is clear, so the refresh
        // leaves "0" alone.
        once.boxChecked = value != 0;
        single.AutoCloseCheckBoxClick();

        FakeSettingView twice;
        SettingDialog doubled(twice, shared, store, SettingsPath);
        twice.text = IntToText(value);
        twice.boxChecked = value != 0;
        doubled.AutoCloseCheckBoxClick();
        doubled.AutoCloseCheckBoxClick();

        EXPECT_EQ(twice.text, once.text);
        EXPECT_EQ(twice.boxChecked, once.boxChecked);
        EXPECT_EQ(twice.enabled, once.enabled);
    }
}

// ---- Checking and clearing the box ----

struct CheckCase {
    std::string text;
    std::optional<std::string> expectText;  // nullopt: conversion error, text unchanged
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class SettingDialogCheckTest : public SettingDialogTest, public ::testing::WithParamInterface<CheckCase> {};

// The refresh works in a fixed order: box on, edit enabled, text converted, and only then a zero
// replaced. A failed conversion therefore leaves a usable edit in which the text can be corrected.
TEST_P(SettingDialogCheckTest, CheckingTheBoxEnablesTheEditAndTurnsZeroIntoOne) {
    const CheckCase& c = GetParam();
    view.boxChecked = false;
    view.enabled = false;
    view.text = c.text;

    if (c.expectText) {
        ASSERT_NO_THROW(dialog.setCheckBox(true));
        // Only a text whose value is zero is rewritten; others keep their spelling, so "007" is
        // not shortened to "7".
        EXPECT_EQ(view.text, *c.expectText);
    } else {
        try {
            dialog.setCheckBox(true);
            FAIL() << "no conversion error";
        } catch (const InvalidIntegerError& error) {
            EXPECT_EQ(error.what(), QuotedError(c.text));
        }
        // The refused text stays as typed and is not reset to a default.
        EXPECT_EQ(view.text, c.text);
    }
    // Whether or not the conversion failed, the box and the edit are already on.
    EXPECT_TRUE(view.boxChecked);
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.enableWrites, 1);
    // Checking the box is no confirmation: the delay and the file wait for OkButtonClick.
    EXPECT_EQ(exitTime, 5);
    EXPECT_EQ(store.writes, 0);
}

// A leading space, a sign and a $ for hexadecimal are accepted, and each spelling of zero becomes
// "1". A trailing space, a leading tab, a 0x prefix, a fraction and an empty text are refused, as
// is 2147483648, one above the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(Texts, SettingDialogCheckTest,
                         ::testing::Values(CheckCase{"0", "1"}, CheckCase{"00", "1"}, CheckCase{"+0", "1"},
                                           CheckCase{"-0", "1"}, CheckCase{" 0", "1"}, CheckCase{"$0", "1"},
                                           CheckCase{"7", "7"}, CheckCase{"-5", "-5"},
                                           CheckCase{"120", "120"}, CheckCase{"007", "007"},
                                           CheckCase{"-2147483648", "-2147483648"},
                                           CheckCase{"abc", std::nullopt}, CheckCase{"", std::nullopt},
                                           CheckCase{"   ", std::nullopt}, CheckCase{"0 ", std::nullopt},
                                           CheckCase{"0x0", std::nullopt}, CheckCase{"0x1E", std::nullopt},
                                           CheckCase{"1.5", std::nullopt}, CheckCase{"\t1", std::nullopt},
                                           CheckCase{"2147483648", std::nullopt},
                                           CheckCase{"\xef\xbc\x95", std::nullopt}));  // full-width 5

// With the box clear the text has no meaning, so it must be neither read nor altered, and letters
// in it cannot block switching the countdown off.
TEST_F(SettingDialogTest, ClearingTheBoxDisablesTheEditAndNeverConverts) {
    for (const std::string text : {"abc", "", "0", "8 ", "0x1E"}) {
        SCOPED_TRACE(text);
        view.boxChecked = true;
        view.enabled = true;
        view.text = text;
        ASSERT_NO_THROW(dialog.setCheckBox(false));
        EXPECT_FALSE(view.boxChecked);
        EXPECT_FALSE(view.enabled);
        EXPECT_EQ(view.text, text);
    }
}

TEST_F(SettingDialogTest, SettingTheBoxToItsOwnStateRunsNoRefresh) {
    for (bool state : {false, true}) {
        SCOPED_TRACE(state);
        view.boxChecked = state;
        view.enabled = !state;  // a stale state a refresh would correct
        view.text = "0";
        view.enableWrites = 0;
        dialog.setCheckBox(state);
        // The dialog compares the wanted state with the box's own and returns early when they
        // agree. The same rule explains the single refresh of showings that do not flip the box.
        EXPECT_EQ(view.enableWrites, 0);
        EXPECT_EQ(view.enabled, !state);
        EXPECT_EQ(view.text, "0");
    }
}

// ---- Confirming ----

struct OkCase {
    bool boxChecked;
    std::string text;
    std::optional<std::int32_t> expectStored;  // nullopt: conversion error
};

void PrintTo(const OkCase& c, std::ostream* os) {
    *os << (c.boxChecked ? "boxChecked" : "clear") << " \"" << c.text << "\"";
}

class SettingDialogOkTest : public SettingDialogTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(SettingDialogOkTest, ConfirmingStoresTheDelayInMemoryAndInTheFile) {
    const OkCase& c = GetParam();
    // No row expects 42, so an untouched delay cannot be mistaken for a stored one.
    exitTime = 42;
    view.boxChecked = c.boxChecked;
    view.enabled = c.boxChecked;
    view.text = c.text;

    if (c.expectStored) {
        ASSERT_NO_THROW(dialog.OkButtonClick());
        EXPECT_EQ(exitTime, *c.expectStored);
        EXPECT_TRUE(FileHoldsExitTime(*c.expectStored));
        // Confirming costs one write, and the dialog closes after it.
        EXPECT_EQ(store.writes, 1);
        EXPECT_TRUE(view.closed);
    } else {
        try {
            dialog.OkButtonClick();
            FAIL() << "no conversion error";
        } catch (const InvalidIntegerError& error) {
            EXPECT_EQ(error.what(), QuotedError(c.text));
        }
        // Conversion comes before any storing, so a refused text leaves memory, file and dialog as
        // they were.
        EXPECT_EQ(exitTime, 42);
        EXPECT_EQ(store.writes, 0);
        EXPECT_FALSE(view.closed);
    }
    // Confirming never touches the controls.
    EXPECT_EQ(view.boxChecked, c.boxChecked);
    EXPECT_EQ(view.text, c.text);
}

// A $ text fills the 32 bits directly: $1E is 16 + 14 = 30, $FFFFFFFF has every bit set and reads
// as -1, and $100000000 needs a 33rd bit and is refused. A minus before the $ is refused too. With
// the box clear the text is not converted at all: "abc" and "7" both store 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingDialogOkTest,
    ::testing::Values(OkCase{true, "7", 7}, OkCase{true, "0", 0},  // no 0-to-1 correction here
                      OkCase{true, "-5", -5}, OkCase{true, "120", 120}, OkCase{true, " 8", 8},
                      OkCase{true, "+8", 8}, OkCase{true, "008", 8}, OkCase{true, "$1E", 30},
                      OkCase{true, "$FFFFFFFF", -1}, OkCase{true, "2147483647", test::Int32Max},
                      OkCase{true, "-2147483648", test::Int32Min}, OkCase{true, "8 ", std::nullopt},
                      OkCase{true, "0x1E", std::nullopt}, OkCase{true, "abc", std::nullopt},
                      OkCase{true, "", std::nullopt}, OkCase{true, "2147483648", std::nullopt},
                      OkCase{true, "$100000000", std::nullopt}, OkCase{true, "-$1E", std::nullopt},
                      OkCase{false, "abc", 0}, OkCase{false, "", 0}, OkCase{false, "7", 0},
                      OkCase{false, "0x1E", 0}));

// Shows the order inside OkButtonClick: memory takes the value first, then the file is written,
// and the dialog closes only after the write succeeded.
TEST_F(SettingDialogTest, ARefusedWriteKeepsTheNewValueAndTheDialogOpenUntilRetried) {
    exitTime = 5;
    view.boxChecked = true;
    view.text = "9";
    store.writesAllowed = 0;

    try {
        dialog.OkButtonClick();
        FAIL() << "no write error";
    } catch (const SettingsWriteError& error) {
        EXPECT_NE(std::string(error.what()).find(SettingsPath), std::string::npos) << error.what();
    }
    EXPECT_EQ(exitTime, 9);
    EXPECT_FALSE(view.closed);
    // The refused write leaves no file behind, not even an empty one.
    EXPECT_EQ(store.read(SettingsPath), std::nullopt);

    store.writesAllowed = -1;
    // The retry needs no new input, because the text "9" is still in the open dialog.
    ASSERT_NO_THROW(dialog.OkButtonClick());
    EXPECT_TRUE(FileHoldsExitTime(9));
    EXPECT_TRUE(view.closed);
}

TEST_F(SettingDialogTest, CancelClosesWithNothingChanged) {
    exitTime = 5;
    dialog.FormShow();
    // Set in the view alone; neither this text nor the cleared box reaches the delay, since only
    // confirming copies it.
    view.text = "30";
    dialog.setCheckBox(false);
    dialog.CancelButtonClick();

    EXPECT_TRUE(view.closed);
    EXPECT_EQ(exitTime, 5);
    EXPECT_EQ(store.writes, 0);

    // The next showing brings back the stored value and its state.
    dialog.FormShow();
    // The cancelled visit left the box clear and "30" in the edit; FormShow rebuilds all three
    // control values from the delay of 5.
    EXPECT_TRUE(view.boxChecked);
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.text, "5");
}

TEST_F(SettingDialogTest, ConfirmingZeroWithTheBoxCheckedSwitchesOffForTheNextShowing) {
    exitTime = 5;
    dialog.FormShow();
    // Typing runs no refresh, so the zero is not raised to "1" and is confirmed as it stands.
    view.text = "0";
    dialog.OkButtonClick();
    ASSERT_EQ(exitTime, 0);
    EXPECT_TRUE(FileHoldsExitTime(0));

    // The view keeps its closed flag between showings, so it is reset by hand before the dialog is
    // shown again.
    view.closed = false;
    dialog.FormShow();
    EXPECT_FALSE(view.boxChecked);
    EXPECT_FALSE(view.enabled);
    EXPECT_EQ(view.text, "0");
}

// This value has no positive counterpart in 32 bits, so code that read the digits first and
// negated afterwards would overflow. It must pass from number to text in FormShow and back in
// OkButtonClick.
TEST_F(SettingDialogTest, TheSmallestDelayShowsAndConfirmsUnchanged) {
    exitTime = test::Int32Min;
    ASSERT_NO_THROW(dialog.FormShow());
    ASSERT_NO_THROW(dialog.OkButtonClick());
    EXPECT_EQ(exitTime, test::Int32Min);
    EXPECT_TRUE(FileHoldsExitTime(test::Int32Min));
}

TEST_F(SettingDialogTest, OnlyExitTimeIsWrittenAndOtherContentSurvives) {
    // Another section and a second key in the same section stand around ExitTime, so a save that
    // rebuilt the file from the delay alone would lose them.
    store.files[SettingsPath] = "[Other]\r\nKey=1\r\n[Setting]\r\nExitTime=5\r\nTop=3\r\n";
    view.boxChecked = true;
    view.text = "12";
    dialog.OkButtonClick();

    // Reads back through a separate SettingsFile over the same store, so the values come from what
    // was written and not from the dialog.
    SettingsFile file(store, SettingsPath);
    EXPECT_EQ(file.ReadInteger("Other", "Key", -1), 1);
    EXPECT_EQ(file.ReadInteger("Setting", "Top", -1), 3);
    EXPECT_EQ(file.ReadInteger("Setting", "ExitTime", -1), 12);
    // Here the default of -1 is the expected answer: the dialog adds no geometry key of its own.
    // In the lines above, the same default would reveal a lost value.
    EXPECT_EQ(file.ReadInteger("Setting", "Left", -1), -1);
}

}  // namespace
}  // namespace nixer
