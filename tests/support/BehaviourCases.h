#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "WindowDesign.h"

// What a user does to the three windows with the keyboard, the arrows and the clock, and what
// follows in the program's own terms. Each front end's tests run every case through a driver of
// their own, so a difference between the front ends shows as a failing case. Where the design
// table says what a key does (key rules, Tab order, Alt letters, the arrows' range), the
// expectation is read from there; the tables below add only what the design does not hold: what
// pressing each control does, and the cases whose outcome no key rule gives.
namespace nixer::Behaviour {

enum class Act {
    Escape,
    Enter,
    Space,
    Tab,
    BackTab,       // Shift+Tab
    Alt,           // Alt with the case's letter
    CloseRequest,  // the window system asks the window to close: its close box or Alt+F4
    UpKey,         // an arrow key pressed once
    DownKey,
    UpClick,  // the up-down's arrow clicked once with the mouse
    DownClick,
    UpHeld,  // the up-down's arrow held down with the mouse until the number reaches the end
             // of its range (or 10 s pass), then let go
    DownHeld,
    Countdown,  // the main window's countdown left to run: until the program ends, or its delay and 2 s
    EnterHeld,  // Enter held down until the keyboard has repeated it a number of times, then let go
    SpaceHeld,
};

// The state a case starts from.
struct Given {
    std::int32_t exitTime = 5;  // the delay Nixer.ini holds at start
    bool countdown = false;     // armed at start; otherwise Shift is held at start, so it never runs
    std::optional<std::string_view> editText{};  // put into the settings dialog's edit first; none: as shown
};

enum class End {
    StaysOpen,    // the window of the case is still on screen
    Closed,       // the dialog's showing ended
    ProgramEnds,  // the main window closed, wrote Nixer.ini, and the program was told to end
};

// An address handed to the desktop: `prefix` followed by the caption of the control `link`.
struct Opens {
    std::string_view prefix{};
    std::string_view link{};
};

// What follows an act. Everything not named here stays as it was: the focus, the check box, the
// edit's text, ExitTime, Nixer.ini, the countdown; no error box, sweep, dialog or address.
struct Outcome {
    End end = End::StaysOpen;
    int result = 0;            // the dialog's modal result; 0: the dialog gives none of its own
    bool storesEdit = false;   // ExitTime takes the edit's number and Nixer.ini is written with it
    std::string_view shows{};  // the dialog shown modally meanwhile
    bool sweeps = false;       // the main window sweeps the desktop once more
    Opens opens{};
    std::string_view focus{};                 // where the focus goes; empty: it stays
    bool toggles = false;                     // the check box flips
    std::optional<std::int32_t> editValue{};  // the number the edit shows afterwards
    std::string_view errorBox{};  // the error box's message; it is titled with the application title
    bool countdownOff = false;    // the countdown no longer runs
};

// What pressing a control does, as a click would; an empty control: the window asked to close.
struct Press {
    const Design::Window* window = nullptr;
    std::string_view control{};
    Outcome outcome{};
};

inline constexpr Press Presses[] = {
    {&Design::MainWindow, "NixerButton", {.sweeps = true}},
    {&Design::MainWindow, "SettingButton", {.shows = "SettingForm"}},
    {&Design::MainWindow, "AboutButton", {.shows = "AboutForm"}},
    {&Design::MainWindow, "ExitButton", {.end = End::ProgramEnds}},
    {&Design::MainWindow, "", {.end = End::ProgramEnds}},
    {&Design::SettingWindow, "OkButton", {.end = End::Closed, .storesEdit = true}},
    {&Design::SettingWindow, "CancelButton", {.end = End::Closed}},
    {&Design::SettingWindow, "", {.end = End::Closed}},
    {&Design::AboutWindow, "OKButton", {.end = End::Closed, .result = 1}},
    {&Design::AboutWindow, "URLAddressLabel", {.opens = {"", "URLAddressLabel"}}},
    {&Design::AboutWindow, "MailAddressLabel", {.opens = {"mailto:", "MailAddressLabel"}}},
    {&Design::AboutWindow, "", {.end = End::Closed, .result = 2}},
};

struct Case {
    const Design::Window* window = nullptr;
    std::string_view control{};  // the control holding the focus when the act begins
    Act act = Act::Escape;
    char letter = 0;  // Alt's letter, lower case
    Given given{};
    std::optional<Outcome> outcome{};  // only where no rule of the design gives it
};

inline constexpr auto& Main = Design::MainWindow;
inline constexpr auto& Setting = Design::SettingWindow;
inline constexpr auto& About = Design::AboutWindow;

inline constexpr const Design::Window* Windows[] = {&Main, &Setting, &About};

// The keys every control the focus can reach is tried with.
inline constexpr Act KeysTried[] = {Act::Escape, Act::Enter, Act::Space, Act::Tab, Act::BackTab};

// Texts the arrows read by their own rule: no number, none at all, one outside their range, one in
// another base, digits in groups.
inline constexpr std::string_view UnusualTexts[] = {"abc", "", "-5", "120", "$A", "1,0"};
inline constexpr Act SingleSteps[] = {Act::UpKey, Act::UpClick, Act::DownKey, Act::DownClick};

// A key of `KeysTried` is left out where the design gives it to an edit as its own: it types into
// the edit, which no outcome here follows.
constexpr bool TypesInto(const Design::Control& control, Act act) {
    if (control.kind != Design::Kind::Edit) return false;
    const Design::Key key = act == Act::Escape  ? control.keys.escape
                            : act == Act::Enter ? control.keys.enter
                            : act == Act::Space ? control.keys.space
                                                : Design::Key::Nothing;
    return key == Design::Key::Own;
}

// The cases the design itself calls for, handed one by one to `take`: every key tried on every
// control the focus can reach, each Alt letter from where the focus starts, a link's keys held
// down, and an up-down's single steps from texts it cannot start from.
template <class Take>
constexpr void ForEachDesignCase(Take take) {
    for (const Design::Window* window : Windows) {
        std::string_view first{};
        for (const Design::Control& c : window->controls) {
            if (c.tabOrder == 0) first = c.name;
        }
        for (const Design::Control& c : window->controls) {
            if (c.tabOrder < 0) continue;
            for (Act act : KeysTried) {
                if (!TypesInto(c, act)) take(Case{window, c.name, act});
            }
            if (c.link) {
                take(Case{window, c.name, Act::EnterHeld});
                take(Case{window, c.name, Act::SpaceHeld});
            }
        }
        for (const Design::Control& c : window->controls) {
            if (const std::optional<char> letter = Design::AltLetter(c.caption))
                take(Case{window, first, Act::Alt, *letter});
        }
        for (const Design::Control& c : window->controls) {
            if (c.kind != Design::Kind::UpDown) continue;
            for (std::string_view text : UnusualTexts) {
                for (Act act : SingleSteps) take(Case{window, c.buddy, act, 0, {.editText = text}});
            }
        }
    }
}

// The cases no rule of the design calls for: other starting states, the arrows within their
// range, closing, the clock, and outcomes of their own.
inline constexpr Case OwnCases[] = {
    {&Main, "NixerButton", Act::Alt, 'x'},
    {&Main, "IEMemo", Act::Alt, 'q'},  // no control's letter
    {&Main, "IEMemo", Act::CloseRequest},
    {&Main,
     "ExitButton",
     Act::Countdown,
     0,
     {.exitTime = 1, .countdown = true},
     Outcome{.end = End::ProgramEnds}},

    // The settings dialog: from a number other than the delay, so that whether a key stores the
    // edit shows.
    {&Setting, "AutoCloseTimeEdit", Act::Escape, 0, {.editText = "9"}},
    {&Setting, "AutoCloseTimeEdit", Act::Enter, 0, {.editText = "9"}},
    {&Setting, "OkButton", Act::Enter, 0, {.editText = "9"}},
    {&Setting, "OkButton", Act::Space, 0, {.editText = "12"}},
    {&Setting, "CancelButton", Act::Enter, 0, {.editText = "9"}},
    {&Setting, "CancelButton", Act::Space, 0, {.editText = "9"}},
    // With the delay off the edit is disabled, and Tab passes it by.
    {&Setting, "AutoCloseCheckBox", Act::Tab, 0, {.exitTime = 0}, Outcome{.focus = "OkButton"}},
    {&Setting, "OkButton", Act::BackTab, 0, {.exitTime = 0}, Outcome{.focus = "AutoCloseCheckBox"}},
    // The main window's letters do not reach through its modal dialog.
    {&Setting, "AutoCloseCheckBox", Act::Alt, 'n'},
    {&Setting, "AutoCloseCheckBox", Act::Alt, 'x'},
    {&Setting, "AutoCloseTimeEdit", Act::UpKey, 0, {.editText = "7"}},
    {&Setting, "AutoCloseTimeEdit", Act::DownKey, 0, {.editText = "7"}},
    {&Setting, "AutoCloseTimeEdit", Act::UpKey, 0, {.editText = "60"}},
    {&Setting, "AutoCloseTimeEdit", Act::DownKey, 0, {.editText = "0"}},
    {&Setting, "AutoCloseTimeEdit", Act::UpClick, 0, {.editText = "7"}},
    {&Setting, "AutoCloseTimeEdit", Act::DownClick, 0, {.editText = "7"}},
    {&Setting, "AutoCloseTimeEdit", Act::UpClick, 0, {.editText = "60"}},
    {&Setting, "AutoCloseTimeEdit", Act::UpHeld, 0, {.editText = "54"}},
    {&Setting, "AutoCloseTimeEdit", Act::DownHeld, 0, {.editText = "6"}},
    {&Setting, "AutoCloseTimeEdit", Act::CloseRequest, 0, {.editText = "9"}},
    // The countdown keeps running while the dialog is open: it ends the program, and the edit
    // that was never confirmed is lost.
    {&Setting,
     "AutoCloseTimeEdit",
     Act::Countdown,
     0,
     {.exitTime = 1, .countdown = true, .editText = "40"},
     Outcome{.end = End::ProgramEnds}},
    // Letters are no number: the error box, and the dialog stays as it was.
    {&Setting,
     "OkButton",
     Act::Enter,
     0,
     {.editText = "abc"},
     Outcome{.errorBox = "'abc' is not a valid integer value"}},
    {&Setting,
     "AutoCloseCheckBox",
     Act::Space,
     0,
     {.exitTime = 0, .editText = "abc"},
     Outcome{.toggles = true, .errorBox = "'abc' is not a valid integer value"}},

    // Spaces before the number, and its sign, are read as part of it.
    {&Setting, "AutoCloseTimeEdit", Act::UpClick, 0, {.editText = " 7"}},
    {&Setting, "AutoCloseTimeEdit", Act::DownKey, 0, {.editText = "+7"}},
    // A delay beyond the arrows' range, as the dialog shows it, is no number they start from.
    {&Setting, "AutoCloseTimeEdit", Act::UpKey, 0, {.exitTime = 90}},
    // The About dialog.
    {&About, "OKButton", Act::Alt, 'x'},
    {&About, "OKButton", Act::Alt, 'n'},
    {&About, "OKButton", Act::CloseRequest},
    // Showing the dialog stopped the countdown: the program outlives its delay.
    {&About,
     "OKButton",
     Act::Countdown,
     0,
     {.exitTime = 1, .countdown = true},
     Outcome{.countdownOff = true}},
};

constexpr std::size_t DesignCaseCount() {
    std::size_t count = 0;
    ForEachDesignCase([&count](const Case&) { ++count; });
    return count;
}

// Every case a front end runs: the design's, then the table's own.
inline constexpr auto Cases = [] {
    std::array<Case, DesignCaseCount() + std::size(OwnCases)> cases{};
    std::size_t next = 0;
    ForEachDesignCase([&](const Case& c) { cases[next++] = c; });
    for (const Case& c : OwnCases) cases[next++] = c;
    return cases;
}();

// What pressing `control` of `window` does; nullptr where the table has no such press.
constexpr const Outcome* PressOutcome(const Design::Window& window, std::string_view control) {
    for (const Press& press : Presses) {
        if (press.window == &window && press.control == control) return &press.outcome;
    }
    return nullptr;
}

// The number a text within `range` stands for, as the system's arrows read it: group separators
// dropped, then decimal with spaces before it and a sign; an empty text is 0; none for any other.
constexpr std::optional<std::int32_t> NumberIn(std::string_view text, const Design::Range& range) {
    std::array<char, 16> kept{};
    std::size_t length = 0;
    for (char c : text) {
        if (c == ',') continue;
        if (length == kept.size()) return std::nullopt;
        kept[length++] = c;
    }
    text = std::string_view(kept.data(), length);
    if (text.empty()) return range.minimum <= 0 && range.maximum >= 0 ? std::optional<std::int32_t>(0) : std::nullopt;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < range.minimum || value > range.maximum) return std::nullopt;
    return value;
}

// The up-down whose buddy is `edit`; nullptr where it has none.
constexpr const Design::Control* ArrowsOf(const Design::Window& window, std::string_view edit) {
    for (const Design::Control& c : window.controls) {
        if (c.kind == Design::Kind::UpDown && c.buddy == edit) return &c;
    }
    return nullptr;
}

// The edit's number after its arrows step once (by `step`) or are held (to the end of their
// range). A step starts from the number the edit shows (the case's text or, without one, the
// delay) when the arrows read one within their range, otherwise from their own position: where
// they last stood, which before a case's one act is where they began, the bottom of the range.
constexpr Outcome Stepped(const Case& c, int step, bool held) {
    const Design::Control* arrows = ArrowsOf(*c.window, c.control);
    if (!arrows) return {};
    const Design::Range range = arrows->range;
    if (held) return {.editValue = step > 0 ? range.maximum : range.minimum};
    const bool delayInRange = c.given.exitTime >= range.minimum && c.given.exitTime <= range.maximum;
    const std::optional<std::int32_t> shown = c.given.editText ? NumberIn(*c.given.editText, range)
                                              : delayInRange   ? std::optional<std::int32_t>(c.given.exitTime)
                                                               : std::nullopt;
    const std::int32_t start = shown.value_or(range.minimum);
    std::int32_t value = start + step;
    value = value < range.minimum ? range.minimum : value > range.maximum ? range.maximum : value;
    // At a limit the arrows do not move, and the edit keeps its text, whatever it is.
    if (value == start) return {};
    return {.editValue = value};
}

// The control Tab (step 1) or Shift+Tab (step -1) moves to from `control`, by the design's order.
constexpr std::string_view NextInTabOrder(const Design::Window& window, std::string_view control, int step) {
    int count = 0;
    for (const Design::Control& c : window.controls) count += c.tabOrder >= 0 ? 1 : 0;
    const Design::Control* from = window.find(control);
    if (!from || from->tabOrder < 0 || count == 0) return {};
    const int next = ((from->tabOrder + step) % count + count) % count;
    for (const Design::Control& c : window.controls) {
        if (c.tabOrder == next) return c.name;
    }
    return {};
}

// What a key rule does to the case's window.
constexpr Outcome ByRule(const Case& c, Design::Key key) {
    const Design::Window& window = *c.window;
    const Outcome* pressed = nullptr;
    switch (key) {
        case Design::Key::Press:
            pressed = PressOutcome(window, c.control);
            break;
        case Design::Key::PressDefault:
            if (!window.defaultButton.empty()) pressed = PressOutcome(window, window.defaultButton);
            break;
        case Design::Key::PressCancel:
            if (!window.cancelButton.empty()) pressed = PressOutcome(window, window.cancelButton);
            break;
        case Design::Key::Toggle:
            return {.toggles = true};
        case Design::Key::StepUp:
            return Stepped(c, 1, false);
        case Design::Key::StepDown:
            return Stepped(c, -1, false);
        case Design::Key::Nothing:
        case Design::Key::Own:  // the read-only log's own keys change nothing looked at here
            return {};
    }
    return pressed ? *pressed : Outcome{};
}

// The expected outcome of a case: its own where it has one, otherwise the design's.
constexpr Outcome Expected(const Case& c) {
    if (c.outcome) return *c.outcome;
    const Design::Window& window = *c.window;
    const Design::Control* control = window.find(c.control);
    if (!control) return {};
    switch (c.act) {
        case Act::Escape:
            return ByRule(c, control->keys.escape);
        case Act::Enter:
        case Act::EnterHeld:
            return ByRule(c, control->keys.enter);
        case Act::Space:
        case Act::SpaceHeld:
            return ByRule(c, control->keys.space);
        case Act::UpKey:
            return ByRule(c, control->keys.up);
        case Act::DownKey:
            return ByRule(c, control->keys.down);
        case Act::Tab:
            return {.focus = NextInTabOrder(window, c.control, 1)};
        case Act::BackTab:
            return {.focus = NextInTabOrder(window, c.control, -1)};
        case Act::Alt:
            // A letter presses its control as a click does, and a click gives it the focus.
            for (const Design::Control& other : window.controls) {
                if (Design::AltLetter(other.caption) != c.letter) continue;
                const Outcome* pressed = PressOutcome(window, other.name);
                Outcome outcome = pressed ? *pressed : Outcome{};
                if (outcome.focus.empty()) outcome.focus = other.name;
                return outcome;
            }
            return {};
        case Act::CloseRequest: {
            const Outcome* closed = PressOutcome(window, "");
            return closed ? *closed : Outcome{};
        }
        case Act::UpClick:
            return Stepped(c, 1, false);
        case Act::DownClick:
            return Stepped(c, -1, false);
        case Act::UpHeld:
            return Stepped(c, 1, true);
        case Act::DownHeld:
            return Stepped(c, -1, true);
        case Act::Countdown:
            return {};
    }
    return {};
}

}  // namespace nixer::Behaviour
