#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "BuildTexts.h"
#include "Catalogue.h"

// The three windows as designed: every control's kind, texts, rectangle, tab order, font and
// key rules, and each window's own caption, size and frame. Texts are the English source texts of
// the catalogue; a front end shows each through Tr. Both front ends build their windows
// from these tables and nowhere else; a field added to Control reaches both at once.
namespace nixer::Design {

// Every window is laid out in pixels at this density and scaled to the density it shows at.
inline constexpr int DesignDpi = 96;

// The family every window is designed in, with the Shift-JIS character set.
inline constexpr std::string_view FontFamily = "ＭＳ Ｐゴシック";

// A rectangle of the design in pixels at 96 dpi, within its parent's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour Blue{0, 0, 255};

struct Font {
    int pixelHeight = 12;  // the design's character height; font height -12
    bool bold = false;
    bool underline = false;
    std::optional<Colour> colour{};  // none: the system's colour for the control's text
    bool operator==(const Font&) const = default;
};

enum class Kind {
    Memo,   // multi-line text box, read-only here
    Panel,  // a spacer or a framed area holding other controls; never focused
    Button,
    StatusBar,  // one simple text, with a size grip
    Label,
    CheckBox,
    Edit,    // single-line, any text
    UpDown,  // a vertical arrow pair stepping the number in its buddy edit
    Image,   // the program icon at its natural size
};

// The edge a control keeps to while its window is resized; None stays at its rectangle. The
// Client control takes up whatever the others leave.
enum class Dock { None, Top, Left, Right, Bottom, Client };

enum class Align { Left, Centre };

// What one key does while a control has the focus.
enum class Key {
    Nothing,       // taken and dropped: no handler runs, nothing changes
    Own,           // the control's own editing or caret movement; no handler of the window runs
    Press,         // presses the focused control itself, as a click does
    PressDefault,  // presses the window's default button
    PressCancel,   // presses the window's cancel button
    Toggle,        // flips the check box, as a click does
    StepUp,        // the buddy arrows step the number by 1, within their range; held, repeated
    StepDown,
};

struct KeyRules {
    Key escape = Key::Nothing;
    Key enter = Key::Nothing;
    Key space = Key::Nothing;
    Key up = Key::Own;
    Key down = Key::Own;
    bool operator==(const KeyRules&) const = default;
};

// A control's key rules by kind and role; the windows below pick one per control.
inline constexpr KeyRules NoFocus{};
inline constexpr KeyRules LogKeys{.escape = Key::Nothing, .enter = Key::Own, .space = Key::Own};
inline constexpr KeyRules ButtonKeys{.escape = Key::Nothing, .enter = Key::Press, .space = Key::Press};
inline constexpr KeyRules CancelButtonKeys{
    .escape = Key::PressCancel, .enter = Key::Press, .space = Key::Press};
// A link opens on Enter and Space; Esc still presses the window's cancel button.
inline constexpr KeyRules LinkKeys{.escape = Key::PressCancel, .enter = Key::Press, .space = Key::Press};
inline constexpr KeyRules CheckBoxKeys{.escape = Key::Nothing, .enter = Key::Nothing, .space = Key::Toggle};
inline constexpr KeyRules StepEditKeys{.escape = Key::Nothing,
                                       .enter = Key::Nothing,
                                       .space = Key::Own,
                                       .up = Key::StepUp,
                                       .down = Key::StepDown};

struct Range {
    int minimum = 0;
    int maximum = 0;
};

// A window's controls stand in its table in their stacking order, a panel before what it holds:
// the order a front end creates them in, and the one a dialog manager tabs in.
struct Control {
    std::string_view name{};  // as the program's code knows it
    Kind kind = Kind::Panel;
    std::string_view parent{};   // a Panel of the same window; empty: the window's client area
    std::string_view caption{};  // '&' marks the Alt letter; an edit's starting text
    std::string_view hint{};     // the tooltip; lines end in CR LF
    Rect rect{};                 // within the parent; a docked control's width or height counts
    Dock dock = Dock::None;
    int tabOrder = -1;  // place in the Tab cycle from 0; -1: never reached by Tab
    Font font{};
    Align align = Align::Left;
    bool textWidth = false;  // the width follows the caption, as an auto-sized label's does
    bool link = false;       // link look, hand pointer; a click opens its address
    KeyRules keys = NoFocus;
    std::string_view accessibleName{};  // read by a screen reader where no caption names the control
    // The label that names the control for a screen reader. It stands right before the control
    // in the table, where Windows looks for the label of a control without a caption of its own.
    std::string_view label{};
    std::string_view buddy{};  // an UpDown's edit
    Range range{};             // an UpDown's numbers
    int bevel = 0;             // a Panel's lowered edge, this many design pixels wide; 0: none
};

enum class Frame {
    Sizeable,  // a resizable frame, placed as designed or stored
    Dialog,    // a fixed dialog frame, no title-bar icon, centred on the screen at its first showing
};

struct Window {
    std::string_view name{};
    std::string_view caption{};  // as designed; the main window replaces its own at creation
    Frame frame = Frame::Dialog;
    bool systemMenu = false;  // with the close box; no window has a minimise or maximise box
    // Sizeable: the outer frame as designed (also the default for a settings file without one);
    // Dialog: the client area, left and top 0.
    Rect bounds{};
    Rect client{};  // the client area as designed, left and top 0
    Font font{};
    std::string_view defaultButton{};  // Enter presses it wherever the focused control says so
    std::string_view cancelButton{};   // Esc presses it; empty: Esc does nothing
    std::span<const Control> controls{};

    // The control of that name; null when the window has none.
    constexpr const Control* find(std::string_view control) const {
        for (const Control& c : controls) {
            if (c.name == control) return &c;
        }
        return nullptr;
    }
    constexpr const Control& at(std::string_view control) const { return *find(control); }
    constexpr std::size_t indexOf(std::string_view control) const {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].name == control) return i;
        }
        return controls.size();
    }
    // The control's rectangle within the window's client area, through its panel.
    constexpr Rect inClient(const Control& control) const {
        Rect rect = control.rect;
        for (const Control* p = find(control.parent); p; p = find(p->parent)) {
            rect.left += p->rect.left;
            rect.top += p->rect.top;
        }
        return rect;
    }
};

// The letter a caption's '&' marks, lower case; none where the caption has no such mark.
constexpr std::optional<char> AltLetter(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const char c = caption[i + 1];
        if (c == '&') {
            ++i;
            continue;
        }
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::nullopt;
}

inline constexpr Control MainControls[] = {
    {.name = "IEMemo",
     .kind = Kind::Memo,
     .hint = N_("List of the closed Internet Explorer windows."),
     .rect = {4, 6, 270, 132},
     .dock = Dock::Client,
     .tabOrder = 0,
     .keys = LogKeys,
     .accessibleName = N_("List of the closed Internet Explorer windows")},
    {.name = "TopPanel", .kind = Kind::Panel, .rect = {0, 0, 351, 6}, .dock = Dock::Top},
    {.name = "LeftPanel", .kind = Kind::Panel, .rect = {0, 6, 4, 132}, .dock = Dock::Left},
    {.name = "RightPanel", .kind = Kind::Panel, .rect = {274, 6, 77, 132}, .dock = Dock::Right},
    {.name = "NixerButton",
     .kind = Kind::Button,
     .parent = "RightPanel",
     .caption = N_("&Nixer"),
     .hint = N_("Close all Internet Explorer windows again."),
     .rect = {5, 4, 68, 25},
     .tabOrder = 1,
     .keys = ButtonKeys},
    {.name = "SettingButton",
     .kind = Kind::Button,
     .parent = "RightPanel",
     .caption = N_("&Setting..."),
     .hint = N_("Settings"),
     .rect = {6, 36, 68, 25},
     .tabOrder = 2,
     .keys = ButtonKeys},
    {.name = "AboutButton",
     .kind = Kind::Button,
     .parent = "RightPanel",
     .caption = N_("&About..."),
     .hint = N_("Version Information"),
     .rect = {6, 68, 68, 25},
     .tabOrder = 3,
     .keys = ButtonKeys},
    {.name = "ExitButton",
     .kind = Kind::Button,
     .parent = "RightPanel",
     .caption = N_("E&xit"),
     .hint = N_("Exit. Nixer also exits by itself once the set time has passed."),
     .rect = {5, 100, 68, 25},
     .tabOrder = 4,
     .keys = ButtonKeys},
    {.name = "StatusBar",
     .kind = Kind::StatusBar,
     .rect = {0, 142, 351, 19},
     .dock = Dock::Bottom,
     .accessibleName = N_("Status")},
    {.name = "BottomPanel", .kind = Kind::Panel, .rect = {0, 138, 351, 4}, .dock = Dock::Bottom},
};

// The log and the buttons; Enter anywhere but in the log presses Exit, Esc does nothing.
inline constexpr Window MainWindow{
    .name = "NixerForm",
    .caption = "Nixer",
    .frame = Frame::Sizeable,
    .systemMenu = true,
    .bounds = {214, 171, 359, 188},
    .client = {0, 0, 351, 161},
    .defaultButton = "ExitButton",
    .cancelButton = "",
    .controls = MainControls,
};

inline constexpr Control SettingControls[] = {
    {.name = "AutoCloseCheckBox",
     .kind = Kind::CheckBox,
     .caption = N_("Exit automatically after starting"),
     .hint = N_("When checked, Nixer exits by itself after it starts."),
     .rect = {16, 8, 161, 17},
     .tabOrder = 0,
     .keys = CheckBoxKeys},
    {.name = "AutoCloseTimeLabel",
     .kind = Kind::Label,
     .caption = N_("Time until the automatic exit"),
     .rect = {16, 36, 128, 12}},
    {.name = "AutoCloseTimeEdit",
     .kind = Kind::Edit,
     .caption = "0",
     .hint = N_("Sets the time until the automatic exit, in seconds.\r\nSetting 0 seconds turns the "
                "automatic exit off."),
     .rect = {160, 32, 33, 20},
     .tabOrder = 1,
     .keys = StepEditKeys,
     .label = "AutoCloseTimeLabel"},
    {.name = "AutoCloseUpDown",
     .kind = Kind::UpDown,
     .rect = {193, 32, 15, 20},
     .buddy = "AutoCloseTimeEdit",
     .range = {0, 60}},
    {.name = "OkButton",
     .kind = Kind::Button,
     .caption = N_("Save"),
     .rect = {32, 64, 65, 25},
     .tabOrder = 2,
     .keys = ButtonKeys},
    {.name = "CancelButton",
     .kind = Kind::Button,
     .caption = N_("Cancel"),
     .rect = {120, 64, 65, 25},
     .tabOrder = 3,
     .keys = ButtonKeys},
};

// Neither button is the default or the cancel one: Enter presses only a focused button, Esc
// does nothing. A title bar without a system menu, so no close box.
inline constexpr Window SettingWindow{
    .name = "SettingForm",
    .caption = N_("Settings"),
    .frame = Frame::Dialog,
    .systemMenu = false,
    .bounds = {0, 0, 225, 99},
    .client = {0, 0, 225, 99},
    .defaultButton = "",
    .cancelButton = "",
    .controls = SettingControls,
};

inline constexpr Control AboutControls[] = {
    {.name = "Panel1", .kind = Kind::Panel, .rect = {8, 8, 257, 145}, .bevel = 2},
    {.name = "ProgramIcon", .kind = Kind::Image, .parent = "Panel1", .rect = {36, 14, 33, 33}},
    {.name = "ProductName",
     .kind = Kind::Label,
     .parent = "Panel1",
     .caption = "Nixer",
     .rect = {84, 20, 73, 20},
     .font = {21, true},
     .align = Align::Centre},
    {.name = "Version",
     .kind = Kind::Label,
     .parent = "Panel1",
     .caption = "Version *.*",
     .rect = {158, 27, 73, 13},
     .font = {13},
     .align = Align::Centre},
    {.name = "Copyright",
     .kind = Kind::Label,
     .parent = "Panel1",
     .rect = {8, 58, 241, 12},
     .align = Align::Centre},
    {.name = "AboutLabel",
     .kind = Kind::Label,
     .parent = "Panel1",
     .caption = BuildTexts::Description,
     .rect = {16, 80, 225, 12},
     .align = Align::Centre},
    {.name = "OKButton",
     .kind = Kind::Button,
     .caption = N_("OK"),
     .rect = {105, 162, 64, 25},
     .tabOrder = 0,
     .keys = CancelButtonKeys},
    {.name = "URLAddressLabel",
     .kind = Kind::Label,
     .parent = "Panel1",
     .caption = BuildTexts::HomePageAddress,
     .hint = N_("Go to the home page"),
     .rect = {36, 100, 0, 12},
     .tabOrder = 1,
     .font = {12, false, true, Blue},
     .textWidth = true,
     .link = true,
     .keys = LinkKeys},
    {.name = "MailLabel",
     .kind = Kind::Label,
     .parent = "Panel1",
     .caption = N_("Mail : "),
     .rect = {56, 120, 0, 12},
     .textWidth = true},
    {.name = "MailAddressLabel",
     .kind = Kind::Label,
     .parent = "Panel1",
     .caption = BuildTexts::MailAddress,
     .hint = N_("Send an e-mail"),
     .rect = {88, 120, 0, 12},
     .tabOrder = 2,
     .font = {12, false, true, Blue},
     .textWidth = true,
     .link = true,
     .keys = LinkKeys},
};

// OK is both the default and the cancel button: Enter, Esc and Space on it press it. The focus
// goes from it to the links, which open their address on Enter or Space instead.
inline constexpr Window AboutWindow{
    .name = "AboutForm",
    .caption = N_("Version Information"),
    .frame = Frame::Dialog,
    .systemMenu = true,
    .bounds = {0, 0, 273, 193},
    .client = {0, 0, 273, 193},
    .defaultButton = "OKButton",
    .cancelButton = "OKButton",
    .controls = AboutControls,
};

}  // namespace nixer::Design
