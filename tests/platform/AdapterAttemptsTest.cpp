/*
 * Runs the opening of desktop adapters against pretend sessions and checks which adapters are
 * tried, in what order, which one is kept and what the user is told. A fake session stands behind
 * each adapter's opening function: it notes the attempt, records in the shared offer what was
 * found, and returns either a window list tagged with its adapter or a reason for refusing.
 * OpenChosenAdapters drives these functions, and each table row states the attempts, choice and
 * messages that must result. A last test checks that adapter names convert both ways.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AdapterChoice.h"
#include "Fakes.h"

namespace nixer {
namespace {

constexpr WindowAdapter Wayland = WindowAdapter::Wayland;
constexpr WindowAdapter KWin = WindowAdapter::KWin;
constexpr WindowAdapter Gnome = WindowAdapter::GnomeShell;
constexpr WindowAdapter X11 = WindowAdapter::X11;
constexpr WindowAdapter None = WindowAdapter::None;

// X11 stands first here although the automatic cases expect Wayland to be tried first, so the
// expected order cannot come from the order of this list.
const std::vector<WindowAdapter> AllBuilt{X11, Wayland, KWin, Gnome};

// An adapter's window list, telling which adapter opened it.
class OpenedList final : public WindowSystem {
public:
    explicit OpenedList(WindowAdapter adapter) : adapter(adapter) {}
    // Lets the test tell whose list came back after it has been handed over as a plain
    // WindowSystem.
    const WindowAdapter adapter;
    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override {
        // An empty list, not nullopt: the adapter did open and simply has no windows.
        return std::vector<TopLevelWindow>{};
    }
    void postClose(WindowId) override {}
    CloseReport flush() override { return {}; }
};

// Attempts that find what `session` offers, as the real adapters would, and record their order.
struct FakeSession {
    // What is really there, left unchanged by the attempts; the `offer` passed to them holds only
    // what has been discovered so far.
    SessionOffer session;
    std::vector<std::string> attempts;

    // Answers through three channels: the returned adapters, whose window list is null on refusal;
    // `offer`, which is updated even when the adapter does not open; and `whyNot`, which is set
    // only on refusal.
    DesktopAdapters attempt(WindowAdapter adapter, SessionOffer& offer, std::string& whyNot) {
        // Noted before anything can fail, so refused attempts show in the order too.
        attempts.emplace_back(WindowSystemName(adapter));
        bool opens = false;
        switch (adapter) {
            case WindowAdapter::Wayland:
                // Returning here keeps this particular reason; going on to the common refusal
                // below would replace it with "wayland refused".
                if (!offer.waylandDisplay) {
                    whyNot = "WAYLAND_DISPLAY is not set";
                    return {};
                }
                offer.waylandDisplay = session.waylandDisplay;
                // A display alone does not open the adapter, it must also offer its window list.
                // Plasma here has the display but not the list, so Wayland refuses and KWin is
                // tried next.
                offer.foreignToplevel = opens = session.waylandDisplay && session.foreignToplevel;
                break;
            case WindowAdapter::KWin:
                offer.kwinScripting = opens = session.kwinScripting;
                break;
            case WindowAdapter::GnomeShell:
                // The shell is recorded even when its extension is missing. GnomeWithoutExtension
                // therefore leaves gnomeShell true and gnomeExtension false, a different state
                // from a desktop with no shell at all, and its message names only the gnome
                // refusal.
                offer.gnomeShell = session.gnomeShell;
                offer.gnomeExtension = opens = session.gnomeShell && session.gnomeExtension;
                break;
            case WindowAdapter::X11:
                offer.x11Display = opens = session.x11Display;
                break;
            case WindowAdapter::None:
                break;
        }
        if (!opens) {
            whyNot = std::string(WindowSystemName(adapter)) + " refused";
            return {};
        }
        // The key state starts as null, and the test checks that it stays so for the adapters
        // other than X11.
        DesktopAdapters opened{std::make_unique<OpenedList>(adapter), nullptr};
        // Only X brings key state of its own.
        if (adapter == WindowAdapter::X11) opened.keys = std::make_unique<test::FixedKeyState>();
        return opened;
    }
};

struct AttemptCase {
    const char* name;
    SessionOffer session;  // what the desktop offers
    // A null pointer stands for an unset variable; an empty text is expected to act the same.
    const char* named;     // NIXER_WINDOW_SYSTEM
    // The adapters compiled into the pretend program. One left out gets no opening function, so it
    // can never appear among the attempts.
    std::vector<WindowAdapter> built;
    // Includes the attempts that were refused, and repeats an adapter that is asked twice.
    std::vector<std::string> attempts;
    WindowAdapter chosen;
    // Whole lines in the order they are said; an empty list demands silence.
    std::vector<std::string> said;
};

// GoogleTest uses this to show a failing case by its name.
std::ostream& operator<<(std::ostream& out, const AttemptCase& c) {
    return out << c.name;
}

class AdapterAttemptsTest : public ::testing::TestWithParam<AttemptCase> {};

// Builds one opening function per compiled-in adapter, all sharing a single fake session, then
// lets OpenChosenAdapters call them. Attempts, choice and messages are compared in full, so an
// extra attempt or a repeated warning fails as surely as a missing one.
TEST_P(AdapterAttemptsTest, TriesTheAdaptersInTheOrderOfTheChoiceAndKeepsTheChosenOne) {
    const AttemptCase& c = GetParam();
    FakeSession fake{c.session, {}};
    std::vector<BuiltAdapter> built;
    for (WindowAdapter adapter : c.built) {
        // The session is captured by reference so that all attempts land in one record, and it
        // must outlive `built`. The adapter is captured by value because the loop variable is gone
        // by the time the function is called.
        built.push_back({adapter, [&fake, adapter](SessionOffer& offer, std::string& whyNot) {
                             return fake.attempt(adapter, offer, whyNot);
                         }});
    }
    // Only the Wayland display is known before the first attempt. The rest must be discovered by
    // attempts, so a choice that relied on, say, KWin without asking it would show up in the
    // results.
    SessionOffer start;
    start.waylandDisplay = c.session.waylandDisplay;
    std::vector<std::string> said;

    OpenedDesktop opened =
        OpenChosenAdapters(built, start, c.named, [&](const std::string& line) { said.push_back(line); });

    EXPECT_EQ(fake.attempts, c.attempts);
    EXPECT_EQ(opened.choice.windows, c.chosen);
    EXPECT_EQ(said, c.said);
    // The list handed back is the chosen adapter's, and the keys are read at the first focus on
    // any Wayland desktop.
    if (c.chosen == None) {
        EXPECT_EQ(opened.adapters.windows, nullptr);
    } else {
        auto* list = dynamic_cast<OpenedList*>(opened.adapters.windows.get());
        // Stops the test here on a null list, which the next line would dereference.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->adapter, c.chosen);
        // Key state is expected exactly when X11 was chosen, which shows that the keys come from
        // the same attempt as the window list.
        EXPECT_EQ(opened.adapters.keys != nullptr, c.chosen == X11);
    }
    // Depends on the session, not on the adapter: X11 named on Sway still expects true, and KWin
    // named on an X11 session expects false.
    EXPECT_EQ(opened.choice.keysAtFirstFocus, c.session.waylandDisplay);
}

// Sessions: {Wayland display, its own list, X11 display, KWin scripting, GNOME Shell, Nixer's
// extension}.
constexpr SessionOffer Sway{true, true, true};
// Differs from Sway only in the X11 display, so that naming x11 is refused and the choice falls
// back to Wayland.
constexpr SessionOffer SwayWithoutXWayland{true, true, false};
constexpr SessionOffer Plasma{true, false, true, true};
constexpr SessionOffer GnomeWithExtension{true, false, true, false, true, true};
constexpr SessionOffer GnomeWithoutExtension{true, false, true, false, true, false};
// The X11 display is missing as well, so each of the four adapters refuses and nothing is left to
// sweep.
constexpr SessionOffer WaylandWithoutAnyList{true, false, false};
constexpr SessionOffer X11Session{false, false, true};
// Fields left out of these lists take their defaults, so this session offers nothing.
constexpr SessionOffer NoSession{};

// Said when a Wayland desktop gives no list of its own, even if X11 then opens; where X11 fails
// too, the second text follows with the reasons repeated.
const std::string Unreachable = "nixer: native Wayland windows cannot be reached on this desktop: ";
const std::string NoWindows = "nixer: no windows can be swept: ";

// With no name given, the order is wayland, kwin, gnome, x11, ending at the first that opens.
// Plasma shows it: wayland is refused, kwin opens, and neither of the others is asked. A usable
// name puts its adapter in front; if that one refuses, the automatic order starts afresh, which is
// why naming wayland without a session records "wayland" twice before "x11". An unknown or unbuilt
// name makes no attempt of its own and only adds a message.
INSTANTIATE_TEST_SUITE_P(
    Sessions, AdapterAttemptsTest,
    ::testing::Values(
        AttemptCase{"Sway", Sway, nullptr, AllBuilt, {"wayland"}, Wayland, {}},
        AttemptCase{"Plasma", Plasma, nullptr, AllBuilt, {"wayland", "kwin"}, KWin, {}},
        AttemptCase{"GnomeWithExtension",
                    GnomeWithExtension,
                    nullptr,
                    AllBuilt,
                    {"wayland", "kwin", "gnome"},
                    Gnome,
                    {}},
        AttemptCase{"GnomeWithoutExtension",
                    GnomeWithoutExtension,
                    nullptr,
                    AllBuilt,
                    {"wayland", "kwin", "gnome", "x11"},
                    X11,
                    {Unreachable + "gnome refused"}},
        AttemptCase{
            "WaylandWithoutAnyList",
            WaylandWithoutAnyList,
            nullptr,
            AllBuilt,
            {"wayland", "kwin", "gnome", "x11"},
            None,
            {Unreachable + "wayland refused; kwin refused", NoWindows + "wayland refused; kwin refused"}},
        // X is asked at once where no Wayland display answers: KWin and the shell are not asked.
        AttemptCase{"X11Session", X11Session, nullptr, AllBuilt, {"wayland", "x11"}, X11, {}},
        AttemptCase{
            "NoSession", NoSession, nullptr, AllBuilt, {"wayland", "x11"}, None, {NoWindows + "x11 refused"}},
        AttemptCase{"X11SessionBuiltWithoutX11",
                    X11Session,
                    nullptr,
                    {Wayland, KWin, Gnome},
                    {"wayland"},
                    None,
                    {NoWindows + "Nixer was built without X11 support"}},
        AttemptCase{"PlasmaBuiltWithoutKWin",
                    Plasma,
                    nullptr,
                    {X11, Wayland, Gnome},
                    {"wayland", "gnome", "x11"},
                    X11,
                    {Unreachable + "wayland refused"}},
        AttemptCase{"SwayBuiltWithoutWayland",
                    Sway,
                    nullptr,
                    {X11, KWin, Gnome},
                    {"kwin", "gnome", "x11"},
                    X11,
                    {Unreachable + "Nixer was built without Wayland support; kwin refused"}},
        // A named window system is tried first, and nothing else once it opens.
        AttemptCase{"X11NamedOnSway", Sway, "x11", AllBuilt, {"x11"}, X11, {}},
        AttemptCase{"WaylandNamedOnSway", Sway, "wayland", AllBuilt, {"wayland"}, Wayland, {}},
        AttemptCase{"X11NamedOnGnomeWithExtension", GnomeWithExtension, "x11", AllBuilt, {"x11"}, X11, {}},
        AttemptCase{
            "KWinNamedOnAnX11Session", {false, false, true, true}, "kwin", AllBuilt, {"kwin"}, KWin, {}},
        AttemptCase{"EmptyNameIsNoName", Plasma, "", AllBuilt, {"wayland", "kwin"}, KWin, {}},
        AttemptCase{"UnknownName",
                    Sway,
                    "mir",
                    AllBuilt,
                    {"wayland"},
                    Wayland,
                    {"nixer: NIXER_WINDOW_SYSTEM=mir names no window system (x11, wayland, kwin or gnome); "
                     "choosing one automatically"}},
        AttemptCase{"NamesAreLowerCase",
                    Sway,
                    "X11",
                    AllBuilt,
                    {"wayland"},
                    Wayland,
                    {"nixer: NIXER_WINDOW_SYSTEM=X11 names no window system (x11, wayland, kwin or gnome); "
                     "choosing one automatically"}},
        AttemptCase{
            "NamedSystemThatRefuses",
            Sway,
            "kwin",
            AllBuilt,
            {"kwin", "wayland"},
            Wayland,
            {"nixer: NIXER_WINDOW_SYSTEM=kwin cannot be used: kwin refused; choosing one automatically"}},
        AttemptCase{
            "NamedX11WithoutXWayland",
            SwayWithoutXWayland,
            "x11",
            AllBuilt,
            {"x11", "wayland"},
            Wayland,
            {"nixer: NIXER_WINDOW_SYSTEM=x11 cannot be used: x11 refused; choosing one automatically"}},
        AttemptCase{"NamedSystemNotBuilt",
                    Sway,
                    "gnome",
                    {X11, Wayland, KWin},
                    {"wayland"},
                    Wayland,
                    {"nixer: NIXER_WINDOW_SYSTEM=gnome cannot be used: Nixer was built without GNOME Shell "
                     "support; choosing one automatically"}},
        // A named system that falls back is said once, and the automatic choice says its own.
        AttemptCase{
            "NamedWaylandOnANoSession",
            NoSession,
            "wayland",
            AllBuilt,
            {"wayland", "wayland", "x11"},
            None,
            {"nixer: NIXER_WINDOW_SYSTEM=wayland cannot be used: WAYLAND_DISPLAY is not set; choosing "
             "one automatically",
             NoWindows + "x11 refused"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The names are both what the user may type and what the messages print, so each must lead back to
// its own adapter. Two adapters sharing a name would fail here, as one of them would come back as
// the other.
TEST(WindowSystemNames, EachAdapterHasANameThatGivesItBack) {
    for (WindowAdapter adapter : AllBuilt) {
        // Adds the adapter's number to a failure, since an empty or wrong name would not tell
        // which one it was.
        SCOPED_TRACE(static_cast<int>(adapter));
        EXPECT_FALSE(WindowSystemName(adapter).empty());
        EXPECT_EQ(WindowSystemNamed(WindowSystemName(adapter)), adapter);
    }
    // An empty text must give no adapter, not a default one.
    EXPECT_EQ(WindowSystemNamed(""), std::nullopt);
}

}  // namespace
}  // namespace nixer
