#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BrowserSweep.h"
#include "ConstDef.h"
#include "DesktopCase.h"
#include "RecordingSweepView.h"
#include "ScopedEnvironment.h"
#include "Wait.h"
#include "WindowListing.h"
#include "X11Desktop.h"
#include "X11Fixture.h"

namespace nixer::test {
namespace {

using std::string;
using std::vector;

std::set<string> Sorted(const vector<string>& lines) {
    return {lines.begin(), lines.end()};
}

// Titles: how each encoding a client may use, and hostile bytes in it, reach the sweep and its
// log, under openbox so the client window is found inside its frame, and for a window openbox
// never manages.
struct TitleCase {
    const char* name;
    string spec;
    string expected;
    bool bounded = false;    // a one-megabyte title: only its first characters need to arrive
    bool malformed = false;  // only the text before the first malformed byte, `expected`, must arrive
};

void PrintTo(const TitleCase& row, std::ostream* os) {
    *os << row.name;
}

class X11TitleTest : public X11Fixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(X11TitleTest, ClientWindowIsListedWithItsTitleAndSweptWithIt) {
    const TitleCase& row = GetParam();
    startServer(true);
    const bool unmapped = row.spec.find("unmapped") < row.spec.find(':');
    TestClient& client = launchClient({row.spec}, unmapped ? 1 : 0);
    openAdapter();
    const xcb_window_t window = client.windows().at(0);

    const vector<TopLevelWindow> listed = m_windows->topLevelWindows().value();

    const TopLevelWindow* found = find(listed, window);
    ASSERT_NE(found, nullptr) << "client window " << window << " not listed";
    if (row.bounded) {
        EXPECT_EQ(CutTitle(found->title), CutTitle(row.expected));
        EXPECT_LT(found->title.size(), 8192u) << "the whole title was transferred";
    } else if (row.malformed) {
        EXPECT_EQ(found->title.substr(0, row.expected.size()), row.expected);
    } else {
        EXPECT_EQ(found->title, row.expected);
    }
    if (!unmapped) {
        // The frame openbox made for it is a root child of its own, never listed in its place.
        const xcb_window_t frame = m_probe->topLevelOf(window);
        EXPECT_NE(frame, window);
        EXPECT_EQ(find(listed, frame), nullptr);
    }

    RecordingSweepView view;
    std::int32_t closed = -1;
    SweepBrowserWindows(*m_windows, view, view, closed);
    // Logged as read, byte for byte: nothing in a title is ever taken as a format or an escape.
    if (row.expected.find(ConstDef::WindowMatchText) != string::npos) {
        EXPECT_EQ(view.lines, vector<string>{LogLine(CutTitle(found->title))});
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(waitGone(window));
    } else {
        EXPECT_TRUE(view.lines.empty());
        EXPECT_EQ(closed, 0);
    }
}

// Stray continuation bytes, a truncated sequence, an encoded surrogate, a code point past U+10FFFF,
// an overlong slash and a lone lead byte at the very end.
string InvalidUtf8Title(const string& flags) {
    const string title =
        "Bad \x80\xBF \xC3( \xED\xA0\x80 \xF4\x90\x80\x80 \xC0\xAF - Microsoft Internet Explorer \xE2";
    return flags.empty() ? title : flags + ":" + title;
}

const string ControlTitle =
    "Tab\there\r\nnew line\x1B[31m red\x07\x08\x7F\x01 - Microsoft Internet Explorer\n";
const string FormatTitle = "%s%n%d %x %p %% %1$s %*d %ls {} {0} \\n - Microsoft Internet Explorer %n";
// After good text: a designation of an unknown set, bytes no set holds, escapes cut short.
const string MalformedCompoundText = "Microsoft Internet Explorer \x1B$(Zab\x1B%G\xFF\xFE tail \x1B-\x9B\x1B";

string Repeated(const string& unit) {
    string s;
    while (s.size() < (1u << 20)) s += unit;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, X11TitleTest,
    ::testing::Values(TitleCase{"NetWmName", "net:Ünïcødé ✓ — Microsoft Internet Explorer",
                                "Ünïcødé ✓ — Microsoft Internet Explorer"},
                      TitleCase{"WmNameLatin1", "latin1:Café « Microsoft Internet Explorer » ½",
                                "Café « Microsoft Internet Explorer » ½"},
                      TitleCase{"WmNameUtf8String", "utf8name:Ωμέγα - Microsoft Internet Explorer",
                                "Ωμέγα - Microsoft Internet Explorer"},
                      TitleCase{"WmNameCompoundText", "ct:日本語のページ - Microsoft Internet Explorer",
                                "日本語のページ - Microsoft Internet Explorer"},
                      TitleCase{"NetWmNameBeforeWmName", "net,latin1:Microsoft Internet Explorer|Other",
                                "Microsoft Internet Explorer"},
                      TitleCase{"EmptyNetWmNameFallsBackToWmName", "emptynet,latin1:Café", "Café"},
                      TitleCase{"NoTitle", "nodelete:", ""},
                      TitleCase{"UnmappedWindow", "unmapped,net:Hidden - Microsoft Internet Explorer",
                                "Hidden - Microsoft Internet Explorer"},
                      TitleCase{"HugeNetWmName", "net,big:Microsoft Internet Explorer ",
                                Repeated("Microsoft Internet Explorer "), true},
                      TitleCase{"HugeLatin1", "latin1,big:Café ", Repeated("Café "), true},
                      TitleCase{"HugeCompoundText", "ct,big:日本語", Repeated("日本語"), true},
                      TitleCase{"InvalidUtf8NetWmName", InvalidUtf8Title("net"), InvalidUtf8Title("")},
                      TitleCase{"InvalidUtf8WmNameUtf8String", InvalidUtf8Title("utf8name"),
                                InvalidUtf8Title("")},
                      TitleCase{"ControlCharactersNetWmName", "net:" + ControlTitle, ControlTitle},
                      TitleCase{"ControlCharactersLatin1", "latin1:" + ControlTitle, ControlTitle},
                      TitleCase{"FormatDirectivesNetWmName", "net:" + FormatTitle, FormatTitle},
                      TitleCase{"FormatDirectivesCompoundText", "ct:" + FormatTitle, FormatTitle},
                      TitleCase{"HugeFormatDirectives", "net,big:%s%n%d", Repeated("%s%n%d"), true},
                      TitleCase{"MalformedCompoundText", "ctraw:" + MalformedCompoundText,
                                "Microsoft Internet Explorer ", false, true}),
    [](const auto& info) { return string(info.param.name); });

// Closing under openbox, driven through the core sweep: matches go, near misses stay.
struct MatchCase {
    string title;
    bool matches;
};

const vector<MatchCase> MatchCases = {
    {"Microsoft Internet Explorer", true},
    {"Welcome - Microsoft Internet Explorer", true},
    {"Microsoft Internet Explorer provided by Example", true},
    {"microsoft internet explorer", false},
    {"MICROSOFT INTERNET EXPLORER", false},
    {"Microsoft Internet Explore", false},
    {"Microsoft  Internet Explorer", false},
    {"Internet Explorer", false},
};

class X11SweepTest : public X11Fixture {};

TEST_F(X11SweepTest, SweepClosesMatchingWindowsOfTestClientsAndXtermAndLeavesTheRest) {
    startServer(true);
    vector<string> args;
    for (const MatchCase& row : MatchCases) args.push_back("net,latin1:" + row.title);
    TestClient& client = launchClient(args);
    const vector<MatchCase> xterms = {{"xterm - Microsoft Internet Explorer", true},
                                      {"Microsoft Internet", false}};
    vector<std::unique_ptr<ChildProcess>> xtermProcesses;
    for (const MatchCase& row : xterms) {
        xtermProcesses.push_back(std::make_unique<ChildProcess>(vector<string>{"xterm", "-T", row.title},
                                                                m_server->display(), false));
    }
    string whyNot;
    std::optional<X11Desktop> desktop;
    {
        ScopedEnvironment display("DISPLAY", m_server->display());
        desktop = OpenX11Desktop(whyNot);
    }
    ASSERT_TRUE(desktop) << whyNot;
    // xterm's window ids are learned from the adapter itself once both have been managed.
    vector<WindowId> xtermIds(xterms.size(), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const vector<xcb_window_t> managed = m_probe->clientList();
        for (const TopLevelWindow& w : test::ListedWindows(*desktop->windows)) {
            for (std::size_t i = 0; i < xterms.size(); ++i) {
                if (w.title == xterms[i].title && std::count(managed.begin(), managed.end(), w.id))
                    xtermIds[i] = w.id;
            }
        }
        return std::count(xtermIds.begin(), xtermIds.end(), 0) == 0;
    })) << "xterm windows did not appear";

    RecordingSweepView view;
    std::int32_t closed = -1;
    SweepBrowserWindows(*desktop->windows, view, view, closed);

    vector<string> expectedLines;
    vector<xcb_window_t> gone, staying;
    auto sortRow = [&](const MatchCase& row, xcb_window_t id) {
        if (row.matches) expectedLines.push_back(LogLine(row.title));
        (row.matches ? gone : staying).push_back(id);
    };
    for (std::size_t i = 0; i < MatchCases.size(); ++i) sortRow(MatchCases[i], client.windows()[i]);
    for (std::size_t i = 0; i < xterms.size(); ++i)
        sortRow(xterms[i], static_cast<xcb_window_t>(xtermIds[i]));
    EXPECT_EQ(Sorted(view.lines), Sorted(expectedLines));
    EXPECT_EQ(closed, static_cast<std::int32_t>(expectedLines.size()));
    EXPECT_EQ(view.status, std::to_string(expectedLines.size()) + string(ConstDef::ClosedStatusSuffix));
    for (const xcb_window_t id : gone) EXPECT_TRUE(waitGone(id)) << "window " << id << " is still there";
    for (const xcb_window_t id : staying)
        EXPECT_TRUE(m_probe->windowExists(id)) << "window " << id << " was closed";
    EXPECT_EQ(xtermProcesses[0]->waitExit(DefaultWaitBound).has_value(), true)
        << "the matching xterm did not exit";
    EXPECT_FALSE(xtermProcesses[1]->waitExit(std::chrono::milliseconds(0)).has_value());
}

// Without a window manager the window itself is asked, and only if it takes WM_DELETE_WINDOW;
// one that does not was never asked, so it is neither logged nor counted, and the user is told.
struct NoWmCloseCase {
    const char* name;
    string flags;
    bool closes;
};

void PrintTo(const NoWmCloseCase& row, std::ostream* os) {
    *os << row.name;
}

class X11NoWmCloseTest : public X11Fixture, public ::testing::WithParamInterface<NoWmCloseCase> {};

TEST_P(X11NoWmCloseTest, WindowClosesOnlyWhenItTakesDeleteWindow) {
    const NoWmCloseCase& row = GetParam();
    startServer(false);
    TestClient& subject = launchClient({row.flags + ":Microsoft Internet Explorer"});
    // A second client whose window surely closes: once it is gone the server has handled every
    // request the flush sent, including any that might wrongly have hit the subject.
    TestClient& control = launchClient({"net:Control - Microsoft Internet Explorer"});
    openAdapter();

    RecordingSweepView view;
    std::int32_t closed = 0;
    SweepBrowserWindows(*m_windows, view, view, closed);

    EXPECT_EQ(closed, row.closes ? 2 : 1);
    EXPECT_EQ(view.lines.size(), static_cast<std::size_t>(closed));
    ASSERT_TRUE(waitGone(control.windows()[0]));
    if (row.closes) {
        EXPECT_EQ(view.status, "2 Closed.");
        EXPECT_TRUE(view.said.empty());
        EXPECT_TRUE(waitGone(subject.windows()[0]));
    } else {
        EXPECT_EQ(view.status, "1 Closed. 1 could not be asked.");
        EXPECT_EQ(view.said,
                  std::vector<string>{"nixer: \"Microsoft Internet Explorer\" could not be asked to "
                                      "close: no window manager closes it, and it does not take "
                                      "WM_DELETE_WINDOW"});
        EXPECT_TRUE(m_probe->windowExists(subject.windows()[0]));
        EXPECT_FALSE(subject.process().waitExit(std::chrono::milliseconds(0)).has_value())
            << "client was killed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, X11NoWmCloseTest,
    ::testing::Values(NoWmCloseCase{"Mapped", "net", true}, NoWmCloseCase{"Unmapped", "net,unmapped", true},
                      NoWmCloseCase{"MappedWithoutDelete", "net,nodelete", false},
                      NoWmCloseCase{"UnmappedWithoutDelete", "net,nodelete,unmapped", false}),
    [](const auto& info) { return string(info.param.name); });

TEST_F(X11SweepTest, UnmanagedUnmappedWindowUnderOpenboxIsClosedThroughDeleteWindow) {
    startServer(true);
    TestClient& client = launchClient({"net,unmapped:Hidden - Microsoft Internet Explorer"}, 1);
    openAdapter();
    RecordingSweepView view;
    std::int32_t closed = 0;
    SweepBrowserWindows(*m_windows, view, view, closed);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(waitGone(client.windows()[0]));
}

// Over a connection its owner keeps (Qt's, in the window form): a sweep and its close requests,
// one of them for a window destroyed since the listing, leave that connection open, the events
// queued for its owner still there, and none of the sweep's errors among them.
TEST_F(X11SweepTest, BorrowedConnectionStaysOpenWithItsOwnersEventsAndNoneOfTheSweepsErrors) {
    startServer(false);
    TestClient& client =
        launchClient({"net:First - Microsoft Internet Explorer", "net:Second - Microsoft Internet Explorer"});
    int screenNumber = 0;
    xcb_connection_t* owner = xcb_connect(m_server->display().c_str(), &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(owner), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(owner)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(owner, root, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(owner, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_CUT_BUFFER0, XCB_ATOM_STRING, 8, 1, "x");
    // A round trip reads every event sent before its reply: the owner's event is queued before the sweep.
    std::free(xcb_get_input_focus_reply(owner, xcb_get_input_focus(owner), nullptr));
    {
        string whyNot;
        std::optional<X11Desktop> desktop = ShareX11Desktop(owner, screenNumber, m_server->display(), whyNot);
        ASSERT_TRUE(desktop) << whyNot;
        const vector<TopLevelWindow> listed = desktop->windows->topLevelWindows().value();
        ASSERT_NE(find(listed, client.windows()[0]), nullptr);
        m_probe->destroy(client.windows()[0]);
        desktop->windows->postClose(client.windows()[0]);
        desktop->windows->postClose(client.windows()[1]);
        EXPECT_EQ(desktop->windows->flush().asked, vector<WindowId>{client.windows()[1]});
        desktop->keys->shiftHeld();
    }
    ASSERT_EQ(xcb_connection_has_error(owner), 0);
    xcb_generic_error_t* error = nullptr;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(owner, xcb_get_input_focus(owner), &error);
    EXPECT_NE(focus, nullptr) << "the owner's connection no longer answers";
    std::free(focus);
    std::free(error);
    bool ownersEvent = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(owner)) {
        if (event->response_type == 0) {
            ADD_FAILURE() << "an error of the sweep's reached the owner's queue: code "
                          << int(reinterpret_cast<xcb_generic_error_t*>(event)->error_code);
        } else if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                   reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == XCB_ATOM_CUT_BUFFER0) {
            ownersEvent = true;
        }
        std::free(event);
    }
    EXPECT_TRUE(ownersEvent) << "the sweep took the owner's event";
    EXPECT_TRUE(waitGone(client.windows()[1]));
    xcb_disconnect(owner);
}

TEST_F(X11SweepTest, StaleWindowManagerPropertiesFallBackToDeleteWindow) {
    startServer(true);
    TestClient& client = launchClient({"net:Microsoft Internet Explorer"});
    const xcb_window_t window = client.windows()[0];
    m_windowManager->kill();
    // openbox's save-set hands the window back to the root; its properties on the root remain.
    ASSERT_TRUE(WaitUntil([&] { return m_probe->topLevelOf(window) == window; }));
    ASSERT_FALSE(m_probe->clientList().empty()) << "this case needs the stale client list";
    openAdapter();

    m_windows->postClose(window);
    m_windows->flush();

    EXPECT_TRUE(waitGone(window));
}

TEST_F(X11SweepTest, WindowDestroyedBetweenListingAndClosingIsNoError) {
    startServer(false);
    TestClient& client = launchClient({"net:First - Microsoft Internet Explorer",
                                       "net:Second - Microsoft Internet Explorer", "net:Bystander"});
    openAdapter();
    const vector<TopLevelWindow> before = m_windows->topLevelWindows().value();
    ASSERT_NE(find(before, client.windows()[0]), nullptr);
    m_probe->destroy(client.windows()[0]);

    m_windows->postClose(client.windows()[0]);
    m_windows->postClose(client.windows()[1]);
    m_windows->flush();

    EXPECT_TRUE(waitGone(client.windows()[1]));
    EXPECT_FALSE(m_connection->broken());
    const vector<TopLevelWindow> after = m_windows->topLevelWindows().value();
    EXPECT_EQ(find(after, client.windows()[0]), nullptr);
    EXPECT_EQ(find(after, client.windows()[1]), nullptr);
    EXPECT_NE(find(after, client.windows()[2]), nullptr) << "the listing itself broke";
}

// A listing over a broken connection fails rather than finds nothing.
TEST_F(X11SweepTest, ServerGoingAwayMakesEveryListingFail) {
    startServer(false);
    const xcb_window_t window = launchClient({"net:Microsoft Internet Explorer"}).windows()[0];
    openAdapter();
    ASSERT_NE(find(m_windows->topLevelWindows().value(), window), nullptr);
    m_clients.clear();
    m_probe.reset();
    m_server->stop();

    EXPECT_FALSE(m_windows->topLevelWindows().has_value());
    RecordingSweepView view;
    std::int32_t closed = -1;
    SweepBrowserWindows(*m_windows, view, view, closed);
    EXPECT_EQ(view.status, "Window list unavailable.");
    EXPECT_EQ(closed, 0);
    m_windows->postClose(window);
    m_windows->flush();
    EXPECT_FALSE(m_keys->shiftHeld());
    EXPECT_TRUE(m_connection->broken());
}

// Stacking: topmost first, checked against the order the server itself reports.
TEST_F(X11SweepTest, ListingIsTopmostFirstWithoutWindowManager) {
    startServer(false);
    TestClient& client = launchClient({"net:A", "net:B", "net:C"});
    openAdapter();
    const auto& w = client.windows();
    auto order = [&] {
        vector<xcb_window_t> ids;
        for (const TopLevelWindow& t : test::ListedWindows(*m_windows)) {
            if (std::count(w.begin(), w.end(), t.id)) ids.push_back(static_cast<xcb_window_t>(t.id));
        }
        return ids;
    };
    // Each new window is created on top of its siblings.
    EXPECT_EQ(order(), (vector<xcb_window_t>{w[2], w[1], w[0]}));
    m_probe->raise(w[0]);
    EXPECT_EQ(order(), (vector<xcb_window_t>{w[0], w[2], w[1]}));
}

TEST_F(X11SweepTest, ListingIsTopmostFirstUnderOpenbox) {
    startServer(true);
    TestClient& client = launchClient({"net:A", "net:B", "net:C", "net,unmapped:D"}, 1);
    openAdapter();
    const auto& w = client.windows();
    // The oracle walks up from each client to its root child, the adapter walks down.
    vector<xcb_window_t> rootOrder = m_probe->rootChildren();
    std::reverse(rootOrder.begin(), rootOrder.end());
    vector<xcb_window_t> expected(w.begin(), w.end());
    std::sort(expected.begin(), expected.end(), [&](xcb_window_t a, xcb_window_t b) {
        return std::find(rootOrder.begin(), rootOrder.end(), m_probe->topLevelOf(a)) <
               std::find(rootOrder.begin(), rootOrder.end(), m_probe->topLevelOf(b));
    });
    vector<xcb_window_t> listed;
    for (const TopLevelWindow& t : test::ListedWindows(*m_windows)) {
        if (std::count(w.begin(), w.end(), t.id)) listed.push_back(static_cast<xcb_window_t>(t.id));
    }
    EXPECT_EQ(listed, expected);
}

// A frame the window manager's list shows holding two clients stands for the topmost of them, and
// only for it. Made here directly: openbox gives every client a frame of its own.
TEST_F(X11SweepTest, FrameHoldingTwoManagedClientsIsListedAsTheTopmost) {
    startServer(false);
    TestClient& client = launchClient({"net:Lower", "net:Upper"});
    const xcb_window_t lower = client.windows()[0];
    const xcb_window_t upper = client.windows()[1];
    const xcb_window_t frame = m_probe->wrapInFrame(lower, "");
    xcb_connection_t* c = m_probe->connection();
    // Reparenting puts the window on top of its new siblings.
    xcb_reparent_window(c, upper, frame, 0, 40);
    const std::uint32_t clients[] = {lower, upper};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_probe->root(), m_probe->atom("_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, 2, clients);
    ASSERT_EQ(m_probe->clientList().size(), 2u);
    openAdapter();

    // Then restacked inside the frame, so that no pick blind to the stacking passes both times.
    for (const auto& [top, below, title] :
         {std::tuple{upper, lower, "Upper"}, std::tuple{lower, upper, "Lower"}}) {
        if (top == lower) m_probe->raise(lower);
        const vector<TopLevelWindow> listed = m_windows->topLevelWindows().value();
        const TopLevelWindow* found = find(listed, top);
        ASSERT_NE(found, nullptr) << title;
        EXPECT_EQ(found->title, title);
        EXPECT_EQ(find(listed, below), nullptr) << title;
        EXPECT_EQ(find(listed, frame), nullptr) << title;
    }
}

// Round trips depend on the shape of the desktop, never on how many windows it has.
class X11RoundTripTest : public X11Fixture, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(X11RoundTripTest, ListingAndClosingCostTheSameRoundTripsForFewAndMany) {
    startServer(GetParam().windowManager);
    openAdapter();
    auto costOf = [&](int count) {
        TestClient& client = launchClient({"--generate", std::to_string(count), "2"});
        std::uint64_t start = m_connection->roundTrips();
        const vector<TopLevelWindow> listed = m_windows->topLevelWindows().value();
        const std::uint64_t listing = m_connection->roundTrips() - start;
        EXPECT_NE(find(listed, client.windows().back()), nullptr);
        start = m_connection->roundTrips();
        for (const xcb_window_t window : client.windows()) m_windows->postClose(window);
        m_windows->flush();
        const std::uint64_t closing = m_connection->roundTrips() - start;
        for (const xcb_window_t window : client.windows()) EXPECT_TRUE(waitGone(window));
        return std::make_pair(listing, closing);
    };
    const auto few = costOf(2);
    const auto many = costOf(40);
    EXPECT_EQ(few, many);
    EXPECT_GT(few.first, 0u);
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11RoundTripTest, Desktops(), DesktopName);

// Opening: the reason comes back in one line when there is no display to reach.
TEST(X11DesktopOpenTest, NoDisplayGivesAReason) {
    string gone;
    {
        XServer server;
        gone = server.display();
    }
    struct Row {
        string display;
        string reasonMentions;
    };
    for (const Row& row : vector<Row>{{"", "DISPLAY"}, {gone, gone}}) {
        ScopedEnvironment display("DISPLAY", row.display.empty() ? std::nullopt : std::optional(row.display));
        string whyNot;
        EXPECT_FALSE(OpenX11Desktop(whyNot).has_value()) << row.display;
        EXPECT_NE(whyNot.find(row.reasonMentions), string::npos) << whyNot;
        EXPECT_EQ(whyNot.find('\n'), string::npos);
    }
}

}  // namespace
}  // namespace nixer::test
