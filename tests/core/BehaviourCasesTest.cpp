#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "BehaviourCases.h"

namespace nixer::Behaviour {
namespace {

const Design::Window* const Windows[] = {&Design::MainWindow, &Design::SettingWindow, &Design::AboutWindow};

bool HasCase(const Design::Window& window, std::string_view control, Act act, char letter = 0) {
    for (const Case& c : Cases) {
        if (c.window == &window && (control.empty() || c.control == control) && c.act == act &&
            c.letter == letter)
            return true;
    }
    return false;
}

// The table keeps up with the design: a control or letter added there without its cases fails here.
TEST(BehaviourCases, CoverEveryKeyOfEveryControlOfEveryWindow) {
    for (const Design::Window* window : Windows) {
        SCOPED_TRACE(std::string(window->name));
        for (const Design::Control& c : window->controls) {
            if (c.tabOrder < 0) continue;
            SCOPED_TRACE(std::string(c.name));
            EXPECT_TRUE(HasCase(*window, c.name, Act::Escape));
            EXPECT_TRUE(HasCase(*window, c.name, Act::Tab));
            EXPECT_TRUE(HasCase(*window, c.name, Act::BackTab));
            if (c.keys.enter == Design::Key::Press) {
                EXPECT_TRUE(HasCase(*window, c.name, Act::Enter));
            }
            if (c.keys.space != Design::Key::Own) {
                EXPECT_TRUE(HasCase(*window, c.name, Act::Space));
            }
            if (c.link) {
                EXPECT_TRUE(HasCase(*window, c.name, Act::EnterHeld));
                EXPECT_TRUE(HasCase(*window, c.name, Act::SpaceHeld));
            }
            if (const std::optional<char> letter = Design::AltLetter(c.caption)) {
                EXPECT_TRUE(HasCase(*window, {}, Act::Alt, *letter)) << *letter;
            }
        }
        for (const Design::Control& c : window->controls) {
            if (c.kind != Design::Kind::UpDown) continue;
            for (Act act :
                 {Act::UpKey, Act::DownKey, Act::UpClick, Act::DownClick, Act::UpHeld, Act::DownHeld})
                EXPECT_TRUE(HasCase(*window, c.buddy, act)) << static_cast<int>(act);
        }
        EXPECT_TRUE(HasCase(*window, {}, Act::CloseRequest));
        EXPECT_TRUE(HasCase(*window, {}, Act::Countdown));
    }
}

TEST(BehaviourCases, EveryCaseBeginsOnAControlTheFocusCanReach) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.window->name) + " " + std::string(c.control));
        const Design::Control* control = c.window->find(c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_GE(control->tabOrder, 0);
    }
}

// Every press a key rule, a letter or a close can lead to says what it does, and every address
// opened is a link's.
TEST(BehaviourCases, EveryPressTheDesignCanLeadToHasItsOutcome) {
    for (const Design::Window* window : Windows) {
        SCOPED_TRACE(std::string(window->name));
        EXPECT_NE(PressOutcome(*window, ""), nullptr) << "closing the window";
        for (const Design::Control& c : window->controls) {
            const bool pressed = c.keys.enter == Design::Key::Press || c.keys.space == Design::Key::Press ||
                                 Design::AltLetter(c.caption).has_value();
            if (pressed) {
                EXPECT_NE(PressOutcome(*window, c.name), nullptr) << c.name;
            }
        }
        for (std::string_view button : {window->defaultButton, window->cancelButton}) {
            if (!button.empty()) {
                EXPECT_NE(PressOutcome(*window, button), nullptr) << button;
            }
        }
    }
    for (const Press& press : Presses) {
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

Case At(const Design::Window& window, std::string_view control, Act act, Given given = {}) {
    return Case{&window, control, act, 0, given};
}

// The expectations read from the design, pinned where the design's rules meet.
TEST(BehaviourCases, ExpectationsFollowTheDesignsRules) {
    EXPECT_EQ(Expected(At(Design::MainWindow, "SettingButton", Act::Enter)).shows, "SettingForm");
    EXPECT_FALSE(Expected(At(Design::MainWindow, "NixerButton", Act::Escape)).sweeps);
    EXPECT_TRUE(Expected(At(Design::MainWindow, "NixerButton", Act::Space)).sweeps);
    EXPECT_EQ(Expected(At(Design::MainWindow, "IEMemo", Act::Enter)).end, End::StaysOpen)
        << "the log keeps Enter";
    EXPECT_EQ(Expected(At(Design::MainWindow, "ExitButton", Act::Tab)).focus, "IEMemo");
    EXPECT_EQ(Expected(At(Design::MainWindow, "IEMemo", Act::BackTab)).focus, "ExitButton");
    EXPECT_EQ(Expected(Case{&Design::MainWindow, "IEMemo", Act::Alt, 'x'}).end, End::ProgramEnds);
    EXPECT_EQ(Expected(Case{&Design::MainWindow, "IEMemo", Act::Alt, 'n'}).focus, "NixerButton");
    EXPECT_EQ(Expected(Case{&Design::MainWindow, "IEMemo", Act::Alt, 'q'}).end, End::StaysOpen);
    EXPECT_EQ(Expected(At(Design::MainWindow, "IEMemo", Act::CloseRequest)).end, End::ProgramEnds);

    EXPECT_EQ(Expected(At(Design::SettingWindow, "CancelButton", Act::Escape)).end, End::StaysOpen);
    EXPECT_TRUE(Expected(At(Design::SettingWindow, "OkButton", Act::Enter)).storesEdit);
    EXPECT_TRUE(Expected(At(Design::SettingWindow, "AutoCloseCheckBox", Act::Space)).toggles);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey, {.editText = "7"})).editValue, 8);
    EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpKey)).editValue, 6)
        << "from the delay the dialog shows";
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpClick, {.editText = "60"})).editValue,
        60);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::DownKey, {.editText = "0"})).editValue,
        0);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::UpHeld, {.editText = "3"})).editValue,
        60);
    EXPECT_EQ(
        Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::DownHeld, {.editText = "3"})).editValue,
        0);
    EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseCheckBox", Act::UpKey)).editValue, std::nullopt);
    EXPECT_EQ(Expected(At(Design::SettingWindow, "CancelButton", Act::Tab)).focus, "AutoCloseCheckBox");
    EXPECT_EQ(Expected(At(Design::SettingWindow, "AutoCloseTimeEdit", Act::CloseRequest)).end, End::Closed);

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
