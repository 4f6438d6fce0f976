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

// Rows: {wayland display, foreign toplevel, X11 display, GNOME Shell, Nixer's extension} ->
// adapter, keys at first focus, warning, how to enable the extension.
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
        // GNOME on Wayland: the shell's list through Nixer's extension holds the XWayland windows too.
        ChoiceCase{
            "GnomeWithExtension", {true, false, true, true, true}, WindowAdapter::GnomeShell, true, false},
        ChoiceCase{"GnomeWithExtensionWithoutXWayland",
                   {true, false, false, true, true},
                   WindowAdapter::GnomeShell,
                   true,
                   false},
        ChoiceCase{
            "GnomeWithoutExtension", {true, false, true, true, false}, WindowAdapter::X11, true, true, true},
        ChoiceCase{"GnomeWithoutExtensionOrXWayland",
                   {true, false, false, true, false},
                   WindowAdapter::None,
                   true,
                   true,
                   true},
        // On GNOME's X11 session the X server lists every window itself, in stacking order.
        ChoiceCase{"GnomeOnX11", {false, false, true, true, true}, WindowAdapter::X11, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
