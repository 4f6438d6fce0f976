/*
 * Holds the tables Cases and Presses against the windows described in Design, then checks
 * Expected, which turns a case into the outcome it should have. The earlier tests walk Windows,
 * Cases and Presses to find missing cases, duplicates and names that no control of the window
 * bears. The last test feeds Expected hand-written cases and pins single fields of what comes
 * back. The tests only read the tables and share no changing state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "BehaviourCases.h"

namespace nixer::Behaviour {
namespace {

// An empty `control` accepts a case on any control, which suits acts aimed at the window as a
// whole. The window is matched by address, so pass the Design object itself; a copy would match no
// case.
bool HasCase(const Design::Window& window, std::string_view control, Act act) {
    for (const Case& c : Cases) {
        if (c.window == &window && (control.empty() || c.control == control) && c.act == act) return true;
    }
    return false;
}

// Whether the table steps `edit` by `act` from a number its arrows start from.
bool StepsFromANumber(const Design::Window& window, std::string_view edit, Act act) {
    // The result of ArrowsOf is used unchecked, so `edit` must be the buddy of an up-down in
    // `window`. The caller below takes the name from such a control.
    const Design::Range range = ArrowsOf(window, edit)->range;
    for (const Case& c : Cases) {
        if (c.window == &window && c.control == edit && c.act == act && c.given.editText &&
            NumberIn(*c.given.editText, range))
            return true;
    }
    return false;
}

// What the design cannot call for by itself keeps up with it: a window or an up-down added
// there without its cases fails here.
TEST(BehaviourCases, CoverWhatNoKeyRuleGives) {
    for (const Design::Window* window : Windows) {
        SCOPED_TRACE(std::string(window->name));
        for (const Design::Control& c : window->controls) {
            if (c.kind != Design::Kind::UpDown) continue;
            // Cases are looked up under the buddy's name, since they begin on the edit and not on
            // the arrows. Each of the six acts needs a case of its own, and the number in the
            // message tells which act lacks one.
            for (Act act :
                 {Act::UpKey, Act::DownKey, Act::UpClick, Act::DownClick, Act::UpHeld, Act::DownHeld})
                EXPECT_TRUE(StepsFromANumber(*window, c.buddy, act)) << static_cast<int>(act);
        }
        EXPECT_TRUE(HasCase(*window, {}, Act::CloseRequest));
        EXPECT_TRUE(HasCase(*window, {}, Act::Countdown));
    }
}

// A case of the table's own that the design already gives runs twice for nothing, and one
// whose outcome differs from it contradicts it.
TEST(BehaviourCases, NoCaseStartsTwiceTheSame) {
    // The outcome is not compared, so two cases that start alike but promise different outcomes
    // are caught as well.
    const auto same = [](const Case& a, const Case& b) {
        return a.window == b.window && a.control == b.control && a.act == b.act && a.letter == b.letter &&
               a.given.exitTime == b.given.exitTime && a.given.countdown == b.given.countdown &&
               a.given.editText == b.given.editText;
    };
    for (std::size_t i = 0; i < std::size(Cases); ++i) {
        // Starting after i compares each pair once and never a case with itself.
        for (std::size_t j = i + 1; j < std::size(Cases); ++j) {
            EXPECT_FALSE(same(Cases[i], Cases[j])) << i << " and " << j;
        }
    }
}

TEST(BehaviourCases, EveryCaseBeginsOnAControlTheFocusCanReach) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.window->name) + " " + std::string(c.control));
        const Design::Control* control = c.window->find(c.control);
        // An assertion, not an expectation: the next line reads through the pointer. An unknown
        // name therefore ends the test here, and the cases after it are not looked at.
        ASSERT_NE(control, nullptr);
        EXPECT_GE(control->tabOrder, 0);
    }
}

// Every press a key rule, a letter or a close can lead to says what it does, and every address
// opened is a link's.
TEST(BehaviourCases, EveryPressTheDesignCanLeadToHasItsOutcome) {
    for (const Design::Window* window : Windows) {
        SCOPED_TRACE(std::string(window->name));
        // The empty name stands for closing the window itself, so each window needs one such entry
        // in Presses.
        EXPECT_NE(PressOutcome(*window, ""), nullptr) << "closing the window";
        for (const Design::Control& c : window->controls) {
            // A control can be pressed by Enter, by Space or by the Alt letter in its caption; any
            // one of them is enough to need an outcome.
            const bool pressed = c.keys.enter == Design::Key::Press || c.keys.space == Design::Key::Press ||
                                 Design::AltLetter(c.caption).has_value();
            if (pressed) {
                EXPECT_NE(PressOutcome(*window, c.name), nullptr) << c.name;
            }
        }
        // These two are checked apart from the controls' own key rules. An empty name means the
        // window has no such button.
        for (std::string_view button : {window->defaultButton, window->cancelButton}) {
            if (!button.empty()) {
                EXPECT_NE(PressOutcome(*window, button), nullptr) << button;
            }
        }
    }
    for (const Press& press : Presses) {
        // An entry without a control is the window's own closing, so there is nothing to find.
        if (!press.control.empty()) {
            EXPECT_NE(press.window->find(press.control), nullptr) << press.control;
        }
        if (!press.outcome.opens.link.empty()) {
            EXPECT_TRUE(press.window->at(press.outcome.opens.link).link);
        }
    }
}

// No key rule says what the clock does.
TEST(BehaviourCases, TheCountdownCasesSayTheirOwnOutcome) {
    for (const Case& c : Cases) {
        if (c.act == Act::Countdown) {
            EXPECT_TRUE(c.outcome.has_value()) << c.window->name;
            EXPECT_TRUE(c.given.countdown);
        }
    }
}

// Leaves the letter at 0, so the Alt cases below are written out as a full Case instead. Only the
// window's address is kept, so the window must outlive the case.
Case At(const Design::Window& window, std::string_view control, Act act, Given given = {}) {
    return Case{&window, control, act, 0, given};
}

// The expectations read from the design, pinned where the design's rules meet.
TEST(BehaviourCases, ExpectationsFollowTheDesignsRules) {
    EXPECT_EQ(Expected(At(Design::MainWindow, "SettingButton", Act::Enter)).shows, "SettingForm");
    // The same button under two keys: Escape does not sweep, Space does.
    EXPECT_FALSE(Expected(At(Design::MainWindow, "NixerButton", Act::Escape)).sweeps);
    EXPECT_TRUE(Expected(At(Design::MainWindow, "NixerButton", Act::Space)).sweeps);
    EXPECT_EQ(Expected(At(Design::MainWindow, "IEMemo", Act::Enter)).end, End::StaysOpen)
        << "the log keeps Enter";
    EXPECT_EQ(Expected(At(Design::MainWindow, "ExitButton", Act::Tab)).focus, "IEMemo");
    EXPECT_EQ(Expected(At(Design::MainWindow, "IEMemo", Act::BackTab)).focus, "ExitButton");
    // Three letters, three results: 'x' presses and ends the program, 'n' is seen here by the
    // focus it moves, and 'q' leads nowhere, so the window stays open.
    EXPECT_EQ(Expected(Case{&Design::MainWindow, "IEMemo", Act::Alt, 'x'}).end, End::ProgramEnds);
    EXPECT_EQ(Expected(Case{&Design::MainWindow, "IEMemo", Act::Alt, 'n'}).focus, "NixerButton");
    EXPECT_EQ(Expected(Case{&Design::MainWindow, "IEMemo", Act::Alt, 'q'}).end, End::StaysOpen);
    EXPECT_EQ(Expected(At(Design::MainWindow, "IEMemo", Act::CloseRequest)).end, End::ProgramEnds);

    // Escape leaves this window open even with the focus on CancelButton, unlike the About window
    // further down, which Escape closes.
    EXPECT_EQ(Expected(At(Design::SettingWindow, "CancelButton", Act::Escape)).end, End::StaysOpen);
    EXPECT_TRUE(Expected(At(Design::SettingWindow, "OkButton", Act::Enter)).storesEdit);
    EXPECT_TRUE(Expected(At(Design::SettingWindow, "AutoCloseCheckBox", Act::Space)).toggles);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey, {.editText = "7"})).editValue, 8);
    // No text is given, so the step starts from the default delay: 6 after one step up means it
    // was 5.
    EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey)).editValue, 6)
        << "from the delay the dialog shows";
    // At a limit the arrows do not move and the edit keeps its text.
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpClick, {.editText = "60"})).editValue,
        std::nullopt);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::DownKey, {.editText = "0"})).editValue,
        std::nullopt);
    // The comma is skipped as a separator, so "1,0" reads as 10 and one step up gives 11.
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey, {.editText = "1,0"})).editValue, 11);
    // "$A" is not taken as a hexadecimal 10, which would give 11; the step starts from 0 and gives
    // 1.
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey, {.editText = "$A"})).editValue, 1);
    // A held arrow runs on to the limit, so 3 ends at 60 going up and, in the next check, at 0
    // going down.
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpHeld, {.editText = "3"})).editValue,
        60);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::DownHeld, {.editText = "3"})).editValue,
        0);
    // A check box has no arrows, so the same key yields no value at all.
    EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseCheckBox", Act::UpKey)).editValue, std::nullopt);
    // A leading space and a plus sign are accepted, so " +7" is 7 and steps down to 6. A trailing
    // space is not: "7 " is among the unreadable texts below.
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::DownKey, {.editText = " +7"})).editValue,
        6);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey, {.exitTime = 90})).editValue, 1)
        << "a delay beyond the arrows' range";
    // A text the arrows read no number in their range from: the step starts where they began.
    for (std::string_view text : {"abc", "", "-5", "61", "7 ", "5x"}) {
        // "61" is a number but lies above the limit of 60, so like the others it counts as unread
        // and the step goes from 0 to 1.
        EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpClick, {.editText = text}))
                      .editValue,
                  1)
            << text;
    }
    EXPECT_EQ(Expected(At(Design::SettingWindow, "CancelButton", Act::Tab)).focus, "AutoCloseCheckBox");
    EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::CloseRequest)).end, End::Closed);

    // Escape and a close request both close this window but report different results, 1 here and 2
    // in the last check, so the caller can tell them apart.
    const Outcome esc = Expected(At(Design::AboutWindow, "MailAddressLabel", Act::Escape));
    EXPECT_EQ(esc.end, End::Closed);
    EXPECT_EQ(esc.result, 1);
    EXPECT_EQ(Expected(At(Design::AboutWindow, "MailAddressLabel", Act::Space)).opens.prefix, "mailto:");
    EXPECT_EQ(Expected(At(Design::AboutWindow, "URLAddressLabel", Act::Enter)).opens.link, "URLAddressLabel");
    EXPECT_EQ(Expected(At(Design::AboutWindow, "OKButton", Act::Tab)).focus, "URLAddressLabel");
    EXPECT_EQ(Expected(At(Design::AboutWindow, "OKButton", Act::BackTab)).focus, "MailAddressLabel");
    EXPECT_EQ(Expected(At(Design::AboutWindow, "OKButton", Act::CloseRequest)).result, 2);
}

}  // namespace
}  // namespace nixer::Behaviour
