#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BehaviourCases.h"
#include "ConstDef.h"

namespace nixer::test {

// What a front end shows of the program at one moment, in the program's terms.
struct Observed {
    bool open = false;          // the window of the case is on screen
    int result = 0;             // a dialog's modal result once its showing ended
    bool programEnded = false;  // the program has been told to end
    std::string focus;          // the design name of the control with the focus; empty: none of the window's
    std::vector<std::string> shown;   // dialogs shown modally during the act
    int sweeps = 0;                   // sweeps of the desktop so far
    std::vector<std::string> opened;  // addresses handed to the desktop so far
    bool checked = false;             // the settings dialog's check box
    std::string editText;             // the settings dialog's edit
    std::int32_t exitTime = 0;
    std::string settingsFile;                                     // Nixer.ini's text
    std::vector<std::pair<std::string, std::string>> errorBoxes;  // title, message
    bool countdown = false;                                       // the countdown runs
};

// One front end's hands on the program's windows, over fake outside systems.
class BehaviourDriver {
public:
    virtual ~BehaviourDriver() = default;

    // Creates the three windows as the program does, with Nixer.ini holding `given.exitTime`, the
    // countdown armed only when `given.countdown` asks, shows the main window, and runs `inside`
    // while `window` is on screen: the main window itself, or a dialog shown modally over it. `after` is
    // called once the act has run its course, a dialog's showing included; a dialog still open then is
    // dismissed. Returns whether `window` was reached.
    virtual bool run(const Behaviour::Given& given, std::string_view window,
                     const std::function<void()>& inside, const std::function<void()>& after) = 0;
    // Sets the settings dialog's edit from code, as a disabled edit still takes it.
    virtual void setEditText(const std::string& text) = 0;
    // Gives the focus to the control of the case's window as the dialog manager would.
    virtual void focus(std::string_view control) = 0;
    // Does what the case does, letting the window handle it to the end, modal loops included.
    virtual void act(const Behaviour::Case& c) = 0;
    virtual Observed observe() = 0;
};

inline std::string ToString(Behaviour::Act act) {
    static constexpr const char* Names[] = {
        "Escape",  "Enter",   "Space",     "Tab",    "BackTab",  "Alt",       "Close",     "UpKey",
        "DownKey", "UpClick", "DownClick", "UpHeld", "DownHeld", "Countdown", "EnterHeld", "SpaceHeld"};
    static_assert(std::size(Names) == static_cast<std::size_t>(Behaviour::Act::SpaceHeld) + 1);
    return Names[static_cast<int>(act)];
}

// The keyboard's repeats of a key held down for the held-key acts: some 2 s at a usual rate.
inline constexpr int RepeatsWhileHeld = 30;

// A readable name for a case, unique within the table.
inline std::string CaseName(const Behaviour::Case& c, std::size_t index) {
    std::string name = std::string(c.window->name) + "_" + std::string(c.control) + "_" + ToString(c.act);
    if (c.act == Behaviour::Act::Alt) name += static_cast<char>(c.letter - 'a' + 'A');
    std::string clean;
    for (char ch : name) clean += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') ? ch : '_';
    return clean + "_" + std::to_string(index);
}

// The table's cases by their index, as a front end's parametrised test takes them.
inline auto EveryCase() {
    return testing::Range<std::size_t>(0, std::size(Behaviour::Cases));
}

inline std::string CaseParamName(const testing::TestParamInfo<std::size_t>& info) {
    return CaseName(Behaviour::Cases[info.param], info.param);
}

inline std::string InitialSettings(const Behaviour::Given& given) {
    return "[Setting]\r\nExitTime=" + std::to_string(given.exitTime) + "\r\n";
}

// Runs one case through a driver and checks every part of what it observed against what the
// case expects, as one front end shows it.
inline void RunCase(BehaviourDriver& driver, const Behaviour::Case& c) {
    using Behaviour::End;
    const Behaviour::Outcome expected = Behaviour::Expected(c);
    Observed before;
    Observed during;
    Observed after;
    bool acted = false;
    const bool reached = driver.run(
        c.given, c.window->name,
        [&] {
            if (c.given.editText) driver.setEditText(std::string(*c.given.editText));
            driver.focus(c.control);
            before = driver.observe();
            if (before.focus != c.control) return;
            driver.act(c);
            during = driver.observe();
            acted = true;
        },
        [&] { after = driver.observe(); });
    ASSERT_TRUE(reached) << c.window->name << " was never on screen";
    ASSERT_EQ(before.focus, c.control) << "the focus could not be given to the control";
    ASSERT_TRUE(acted);

    // Whether the window is still open, and how it ended.
    EXPECT_EQ(after.programEnded, expected.end == End::ProgramEnds);
    if (expected.end != End::ProgramEnds) {
        EXPECT_EQ(after.open, expected.end == End::StaysOpen);
    }
    if (expected.result != 0) {
        EXPECT_EQ(after.result, expected.result) << "modal result";
    }

    // The focus, where the window stays and shows nothing else meanwhile.
    if (expected.end == End::StaysOpen && expected.shows.empty()) {
        const std::string_view focus = expected.focus.empty() ? std::string_view(c.control) : expected.focus;
        EXPECT_EQ(during.focus, focus) << "focus";
    }

    std::vector<std::string> shown;
    if (!expected.shows.empty()) shown.emplace_back(expected.shows);
    EXPECT_EQ(after.shown, shown) << "dialogs shown";
    EXPECT_EQ(after.sweeps - before.sweeps, expected.sweeps ? 1 : 0) << "sweeps";

    std::vector<std::string> opened = before.opened;
    if (!expected.opens.link.empty()) {
        opened.push_back(std::string(expected.opens.prefix) +
                         std::string(c.window->at(expected.opens.link).caption));
    }
    EXPECT_EQ(after.opened, opened) << "addresses opened";

    // The settings dialog's values, unless its own showing set them anew.
    if (expected.shows.empty()) {
        EXPECT_EQ(during.checked, expected.toggles ? !before.checked : before.checked) << "check box";
        const std::string editText =
            expected.editValue ? std::to_string(*expected.editValue) : before.editText;
        EXPECT_EQ(during.editText, editText) << "edit";
    }

    // ExitTime and Nixer.ini.
    std::int32_t exitTime = before.exitTime;
    if (expected.storesEdit) exitTime = std::stoi(before.editText);
    EXPECT_EQ(after.exitTime, exitTime) << "ExitTime";
    if (expected.end == End::ProgramEnds) {
        const std::string written = "[Setting]\r\nExitTime=" + std::to_string(exitTime) + "\r\nTop=";
        EXPECT_EQ(after.settingsFile.rfind(written, 0), 0u) << after.settingsFile;
        EXPECT_NE(after.settingsFile.find("\r\nHeight="), std::string::npos) << after.settingsFile;
    } else if (expected.storesEdit) {
        EXPECT_EQ(after.settingsFile, "[Setting]\r\nExitTime=" + std::to_string(exitTime) + "\r\n");
    } else {
        EXPECT_EQ(after.settingsFile, before.settingsFile) << "Nixer.ini";
    }

    std::vector<std::pair<std::string, std::string>> boxes;
    if (!expected.errorBox.empty())
        boxes.emplace_back(std::string(ConstDef::MainCaption), std::string(expected.errorBox));
    EXPECT_EQ(after.errorBoxes, boxes) << "error boxes";

    if (expected.end != End::ProgramEnds) {
        EXPECT_EQ(after.countdown, expected.countdownOff ? false : before.countdown) << "countdown";
    }
}

}  // namespace nixer::test
