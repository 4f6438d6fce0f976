#include <gtest/gtest.h>

#include <ostream>

#include "AdapterChoice.h"

namespace nixer {
namespace {

struct ChoiceCase {
    const char* name;
    SessionOffer offer;
    WindowAdapter windows;
    bool keysAtFirstFocus;
    bool nativeWaylandUnreachable;
    bool enableGnomeExtension = false;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

class AdapterChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AdapterChoiceTest, PicksOneWindowListAndSaysWhatIsOutOfReach) {
    const ChoiceCase& c = GetParam();
    const AdapterChoice choice = ChooseAdapters(c.offer);
    EXPECT_EQ(choice.windows, c.windows);
    EXPECT_EQ(choice.keysAtFirstFocus, c.keysAtFirstFocus);
    EXPECT_EQ(choice.nativeWaylandUnreachable, c.nativeWaylandUnreachable);
    EXPECT_EQ(choice.enableGnomeExtension, c.enableGnomeExtension);
}

// Rows: {wayland display, foreign toplevel, X11 display, KWin scripting, GNOME Shell, Nixer's
// extension} -> adapter, keys at first focus, warning, how to enable the extension.
INSTANTIATE_TEST_SUITE_P(
    Sessions, AdapterChoiceTest,
    ::testing::Values(
        ChoiceCase{"WlrootsWithXWayland", {true, true, true}, WindowAdapter::Wayland, true, false},
        ChoiceCase{"WlrootsWithoutXWayland", {true, true, false}, WindowAdapter::Wayland, true, false},
        ChoiceCase{"WaylandWithoutTheListWithXWayland", {true, false, true}, WindowAdapter::X11, true, true},
        ChoiceCase{"WaylandWithoutTheListOrXWayland", {true, false, false}, WindowAdapter::None, true, true},
        ChoiceCase{"X11Session", {false, false, true}, WindowAdapter::X11, false, false},
        ChoiceCase{"NoSession", {false, false, false}, WindowAdapter::None, false, false},
        // A list without a compositor to give it cannot happen; nothing is taken from it.
        ChoiceCase{"ListWithoutCompositor", {false, true, true}, WindowAdapter::X11, false, false},
        // Plasma on Wayland: KWin's list holds the XWayland windows, so X is not swept besides.
        ChoiceCase{"PlasmaWithXWayland", {true, false, true, true}, WindowAdapter::KWin, true, false},
        ChoiceCase{"PlasmaWithoutXWayland", {true, false, false, true}, WindowAdapter::KWin, true, false},
        // A compositor's own list comes before a KWin that answers on the bus.
        ChoiceCase{"WlrootsWithKWinOnTheBus", {true, true, true, true}, WindowAdapter::Wayland, true, false},
        // Plasma on X11: the X server lists every window; KWin's scripts are not needed.
        ChoiceCase{"PlasmaOnX11", {false, false, true, true}, WindowAdapter::X11, false, false},
        // GNOME on Wayland: the shell's list through Nixer's extension holds the XWayland windows too.
        ChoiceCase{
            "GnomeWithExtension", {true, false, true, false, true, true}, WindowAdapter::GnomeShell, true, false},
        ChoiceCase{"GnomeWithExtensionWithoutXWayland",
                   {true, false, false, false, true, true},
                   WindowAdapter::GnomeShell,
                   true,
                   false},
        ChoiceCase{
            "GnomeWithoutExtension", {true, false, true, false, true, false}, WindowAdapter::X11, true, true, true},
        ChoiceCase{"GnomeWithoutExtensionOrXWayland",
                   {true, false, false, false, true, false},
                   WindowAdapter::None,
                   true,
                   true,
                   true},
        // On GNOME's X11 session the X server lists every window itself, in stacking order.
        ChoiceCase{"GnomeOnX11", {false, false, true, false, true, true}, WindowAdapter::X11, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
