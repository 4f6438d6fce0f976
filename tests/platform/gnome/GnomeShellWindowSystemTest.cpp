#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "BrowserSweep.h"
#include "BusPeer.h"
#include "ConsoleRuns.h"
#include "ConstDef.h"
#include "DesktopAdapters.h"
#include "GnomeShellWindowSystem.h"
#include "HeadlessGnomeShell.h"
#include "HungDesktopCheck.h"
#include "NativeClient.h"
#include "RecordingCloses.h"
#include "RecordingSweepView.h"
#include "RefusedCloseCheck.h"
#include "TempDir.h"
#include "Wait.h"
#include "WindowListing.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::WaitUntil;

constexpr auto ClientLimit = 30s;
const std::string MatchText = "Microsoft Internet Explorer";

using test::ReadIfThere;

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// One shell for the whole run: it takes seconds to start, and each case opens windows of its
// own with titles no other case uses.
test::HeadlessGnomeShell* Shell = nullptr;

class ShellEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        m_shell = std::make_unique<test::HeadlessGnomeShell>(NIXER_GNOME_EXTENSION_DIR,
                                                             GnomeShellWindowSystem::ExtensionUuid);
        Shell = m_shell.get();
    }
    void TearDown() override {
        Shell = nullptr;
        m_shell.reset();
    }

private:
    std::unique_ptr<test::HeadlessGnomeShell> m_shell;
};

using test::RecordingCloses;

// Native Wayland windows, and an X11 window that takes WM_DELETE_WINDOW from its first mapping.
enum class Client { Foot, QtWindow, X11 };

class GnomeShellTest : public ::testing::Test {
protected:
    std::unique_ptr<GnomeShellWindowSystem> windows;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    test::TempDir temp;

    void SetUp() override {
        ASSERT_NE(Shell, nullptr);
        ASSERT_TRUE(Shell->failure().empty()) << Shell->failure();
        GnomeShellWindowSystem::Probe probe;
        windows = GnomeShellWindowSystem::open(Shell->bus(), probe);
        ASSERT_TRUE(windows) << probe.whyNot;
        EXPECT_TRUE(probe.shellRunning);
        EXPECT_TRUE(probe.extensionActive);
    }

    void TearDown() override {
        clients.clear();
        windows.reset();
    }

    ChildProcess& start(Client kind, const std::string& title, const std::string& report = {}) {
        std::vector<std::string> env = Shell->clientEnvironment();
        std::vector<std::string> argv;
        switch (kind) {
            case Client::Foot:
                argv = test::NativeClientCommand(test::NativeClient::Foot, title, report, env);
                break;
            case Client::QtWindow:
                argv = test::NativeClientCommand(test::NativeClient::QtWindow, title, report, env);
                break;
            case Client::X11:
                argv = {NIXER_TEST_CLIENT, "net:" + title};
                break;
        }
        const std::string log = temp.file("client" + std::to_string(clients.size()) + ".log");
        clients.push_back(std::make_unique<ChildProcess>(argv, env, log));
        return *clients.back();
    }

    std::vector<std::string> titles() { return test::ListedTitles(*windows); }
    bool listed(const std::string& title) { return test::Listed(*windows, title); }

    bool waitListed(const std::vector<std::string>& wanted) {
        return test::WaitListed(*windows, wanted, ClientLimit);
    }

    std::string clientLog() const {
        std::string all;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            all += "--- client " + std::to_string(i) + ":\n" +
                   ReadIfThere(temp.file("client" + std::to_string(i) + ".log"));
        }
        return all;
    }

    // The real program in a directory of its own, with a delay of one second.
    std::unique_ptr<ChildProcess> startNixer(const std::string& dir) {
        std::filesystem::create_directory(dir);
        std::filesystem::copy_file(NIXER_EXECUTABLE, dir + "Nixer");
        { std::ofstream(dir + "Nixer.ini", std::ios::binary) << "[Setting]\r\nExitTime=1\r\n"; }
        std::vector<std::string> env = Shell->clientEnvironment();
        env.push_back("QT_QPA_PLATFORM=wayland");
        return std::make_unique<ChildProcess>(std::vector<std::string>{dir + "Nixer"}, env,
                                              dir + "nixer.log");
    }

    static void expectSavedSettings(const std::string& dir) {
        const std::string ini = ReadIfThere(dir + "Nixer.ini");
        for (const char* key : {"ExitTime=1\r\n", "Top=", "Left=", "Width=", "Height="})
            EXPECT_NE(ini.find(key), std::string::npos) << key << " missing from\n" << ini;
    }
};

struct WindowCase {
    Client kind;
    std::string title;
    bool closes;
};

// The console form in GNOME's Wayland session: the extension's list is chosen as for the window,
// the matching window is listed and then closed, the near miss stays, each status says so.
TEST_F(GnomeShellTest, ConsoleFormListsAndClosesWithItsStatus) {
    const std::string match = "Console - " + MatchText;
    const std::string nearMiss = "Console - Microsoft Internet Explore";
    ChildProcess& browser = start(Client::Foot, match);
    ChildProcess& bystander = start(Client::Foot, nearMiss);
    // The shell hands out only titles holding the text: the near miss is never listed.
    ASSERT_TRUE(waitListed({match})) << clientLog();

    const std::string dir = temp.file("console/");
    std::filesystem::create_directory(dir);
    std::filesystem::copy_file(NIXER_EXECUTABLE, dir + "Nixer");
    const std::vector<test::ConsoleRun> runs{
        {{"--list"}, 0, match + "\n"},
        {{"--close", "--wait", "20"}, 0, match + " : Close.\n"},
        {{"--close"}, 1, ""},
    };
    test::ExpectConsoleRuns(dir + "Nixer", Shell->clientEnvironment(), runs, dir, ClientLimit, true);
    EXPECT_TRUE(browser.waitForExit(ClientLimit)) << "the matching window's program did not end";
    EXPECT_TRUE(bystander.running());
    EXPECT_FALSE(std::filesystem::exists(dir + "Nixer.ini"));
}

TEST_F(GnomeShellTest, MatchingNativeWindowsCloseNearMissesStayAndNoOtherTitleLeavesTheShell) {
    // Beyond the first 254 characters the text is not searched: the shell hands the title
    // out, the sweep's own cut passes it over.
    const std::string farOut = std::string(240, 'x') + " - " + MatchText;
    const std::vector<WindowCase> cases{
        {Client::Foot, "Welcome - " + MatchText, true},
        {Client::QtWindow, MatchText, true},
        {Client::QtWindow, "日本語のページ - " + MatchText, true},
        {Client::Foot, "microsoft internet explorer", false},
        {Client::QtWindow, "Microsoft  Internet Explorer", false},
        {Client::Foot, "Microsoft Internet Explore", false},
        {Client::QtWindow, "Internet Explorer", false},
        {Client::Foot, farOut, false},
        // Logged as cut: the first 254 characters.
        {Client::Foot, MatchText + std::string(300, 'y'), true},
    };
    std::vector<ChildProcess*> processes;
    std::vector<std::string> listedByShell;
    for (const WindowCase& c : cases) {
        processes.push_back(&start(c.kind, c.title));
        if (c.title.find(MatchText) != std::string::npos) listedByShell.push_back(c.title);
    }
    ASSERT_TRUE(waitListed(listedByShell)) << clientLog();
    // Every title the shell handed out holds the text; the near misses never left it.
    for (const std::string& title : titles()) EXPECT_NE(title.find(MatchText), std::string::npos) << title;

    RecordingCloses recording(*windows);
    // GNOME Shell 48, busy with windows it has just mapped, may take longer than a sweep's bound
    // to list them: that sweep says the list is unavailable and the next one lists them.
    std::unique_ptr<test::RecordingSweepView> swept;
    std::int32_t closedCount = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            swept = std::make_unique<test::RecordingSweepView>();
            SweepBrowserWindows(recording, *swept, *swept, closedCount);
            return swept->status != ConstDef::ListUnavailableStatus;
        },
        ClientLimit));
    const test::RecordingSweepView& view = *swept;

    std::multiset<std::string> expectedLines;
    for (const WindowCase& c : cases) {
        // Every title longer than the cut is plain ASCII here, so characters are bytes.
        if (c.closes) expectedLines.insert(LogLine(c.title.substr(0, 254)));
    }
    EXPECT_EQ(std::multiset<std::string>(view.lines.begin(), view.lines.end()), expectedLines);
    EXPECT_EQ(closedCount, static_cast<std::int32_t>(expectedLines.size()));
    EXPECT_EQ(view.status, std::to_string(expectedLines.size()) + " Closed.");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].closes) continue;
        SCOPED_TRACE(cases[i].title);
        EXPECT_TRUE(processes[i]->waitForExit(ClientLimit)) << "the window's program did not end";
    }
    ASSERT_TRUE(WaitUntil([&] { return titles() == std::vector<std::string>{farOut}; }, ClientLimit));

    // The shell closes nothing it would not list, whatever id it is given: ids are handed out
    // in order, so the near misses' lie among these.
    // A shell busy with the windows just closed may let one listing run past the sweep's bound.
    std::optional<std::vector<TopLevelWindow>> listed;
    ASSERT_TRUE(
        WaitUntil([&] { return (listed = windows->topLevelWindows()) && !listed->empty(); }, ClientLimit));
    const WindowId farOutId = listed->front().id;
    for (WindowId id = farOutId > 20 ? farOutId - 20 : 0; id <= farOutId + 20; ++id) {
        if (id == farOutId) continue;
        QDBusMessage call = QDBusMessage::createMethodCall(
            Shell->bus().interface()->serviceOwner("org.gnome.Shell").value(), "/org/example/nixer/Windows",
            "org.example.nixer.Windows", "Close");
        call << static_cast<qulonglong>(id);
        const QDBusMessage reply = Shell->bus().call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.arguments().front().toBool()) << "the shell asked window " << id;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].closes) continue;
        SCOPED_TRACE(cases[i].title);
        EXPECT_TRUE(processes[i]->running());
    }
}

TEST_F(GnomeShellTest, WindowsAreListedTopmostFirst) {
    const std::vector<std::string> opened{"First - " + MatchText, "Second - " + MatchText,
                                          "Third - " + MatchText};
    // A new window opens above the others.
    for (const std::string& title : opened) {
        start(Client::Foot, title);
        ASSERT_TRUE(waitListed({title})) << clientLog();
    }
    EXPECT_EQ(titles(), std::vector<std::string>(opened.rbegin(), opened.rend()));
}

TEST_F(GnomeShellTest, AnXWaylandMatchIsListedByTheShellAndAskedOnceThroughTheChosenAdapter) {
    const std::string title = "Start Page - " + MatchText + " (XWayland)";
    ChildProcess& x11Window = start(Client::X11, title);
    ASSERT_TRUE(waitListed({title})) << clientLog();

    // The program's own choice, on a session that offers both the shell's list and X. Qt opens
    // the session bus once per process: from here on it is the shell's.
    setenv("WAYLAND_DISPLAY", Shell->waylandDisplay().c_str(), 1);
    setenv("DISPLAY", Shell->xDisplay().c_str(), 1);
    setenv("XAUTHORITY", Shell->xAuthority().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", Shell->sessionBusAddress().c_str(), 1);
    DesktopAdapters desktop = CreateDesktopAdapters();
    ASSERT_NE(dynamic_cast<GnomeShellWindowSystem*>(desktop.windows.get()), nullptr);
    EXPECT_FALSE(desktop.keys->knownAtStart());

    RecordingCloses recording(*desktop.windows);
    test::RecordingSweepView view;
    std::int32_t closedCount = -1;
    SweepBrowserWindows(recording, view, view, closedCount);

    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(recording.closed.size(), 1u);
    EXPECT_EQ(view.lines, std::vector<std::string>{LogLine(title)});
    EXPECT_TRUE(x11Window.waitForExit(ClientLimit))
        << "the X11 window did not close; the shell "
        << (listed(title) ? "still lists it" : "no longer lists it") << "\n"
        << clientLog();
}

TEST_F(GnomeShellTest, AWindowThatRefusesStaysAndIsCountedAgainNextSweep) {
    const std::string title = "Refusing - " + MatchText;
    const std::string report = temp.file("refused");
    ChildProcess& window = start(Client::QtWindow, title, report);
    ASSERT_TRUE(waitListed({title})) << clientLog();

    test::ExpectAskedAgainBySweeps(*windows, title, report, window, ClientLimit);
}

TEST_F(GnomeShellTest, AWindowThatVanishedBeforeItsRequestIsNoError) {
    const std::string gone = "Gone - " + MatchText;
    const std::string stays = "Stays - " + MatchText;
    ChildProcess& goneWindow = start(Client::Foot, gone);
    ChildProcess& staysWindow = start(Client::Foot, stays);
    ASSERT_TRUE(waitListed({gone, stays})) << clientLog();
    const std::vector<TopLevelWindow> before = windows->topLevelWindows().value();

    goneWindow.stop();
    ASSERT_TRUE(WaitUntil([&] { return !listed(gone); }, ClientLimit));
    for (const TopLevelWindow& window : before) windows->postClose(window.id);
    windows->flush();

    EXPECT_TRUE(staysWindow.waitForExit(ClientLimit));
    EXPECT_TRUE(WaitUntil([&] { return titles().empty(); }, ClientLimit));
}

TEST_F(GnomeShellTest, NixerSweepsEndsByItselfAndSavesItsSettings) {
    const std::string title = "Run - " + MatchText;
    ChildProcess& browser = start(Client::Foot, title);
    ASSERT_TRUE(waitListed({title})) << clientLog();

    const std::string dir = temp.file("app/");
    const auto nixer = startNixer(dir);
    EXPECT_TRUE(browser.waitForExit(ClientLimit)) << "the matching window's program did not end";
    ASSERT_TRUE(nixer->waitForExit(ClientLimit)) << "Nixer did not end by itself\n"
                                                 << ReadIfThere(dir + "nixer.log");
    EXPECT_EQ(nixer->exitStatus(), 0) << ReadIfThere(dir + "nixer.log");
    expectSavedSettings(dir);
    EXPECT_EQ(ReadIfThere(dir + "nixer.log").find("gnome-extensions"), std::string::npos)
        << ReadIfThere(dir + "nixer.log");
}

// Switches the extension off for its own case, and on again for the cases after it.
class WithoutExtensionTest : public GnomeShellTest {
protected:
    void TearDown() override {
        GnomeShellTest::TearDown();
        EXPECT_TRUE(Shell->setExtensionEnabled(true)) << Shell->log();
    }
};

TEST_F(WithoutExtensionTest, NixerSaysHowToEnableItAndSweepsTheXWaylandWindows) {
    const std::string native = "Native - " + MatchText;
    const std::string x11 = "Old Page - " + MatchText + " (XWayland)";
    // The native window notes every close request it gets, and refuses it.
    const std::string report = temp.file("native-asked");
    start(Client::QtWindow, native, report);
    ChildProcess& x11Window = start(Client::X11, x11);
    // Both are mapped, as the shell says, before its list goes out of reach.
    ASSERT_TRUE(waitListed({native, x11})) << clientLog();
    ASSERT_TRUE(Shell->setExtensionEnabled(false)) << Shell->log();

    // An adapter that found the extension before it was switched off cannot list from then on,
    // says so once, and its close requests go nowhere without harm.
    ::testing::internal::CaptureStderr();
    const bool listedAfter = windows->topLevelWindows().has_value() || windows->topLevelWindows().has_value();
    windows->postClose(1);
    windows->flush();
    const std::string lost = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(listedAfter);
    EXPECT_EQ(Occurrences(lost, "GNOME Shell did not list the windows"), 1u) << lost;

    // Another program serving the extension's object, under the name the extension once owned,
    // is not taken for it: only the shell's own connection counts.
    ChildProcess impostor(
        {"gjs", "-c",
         "const {Gio, GLib} = imports.gi;"
         "const xml = '<node><interface name=\"org.example.nixer.Windows\"><method name=\"List\">"
         "<arg type=\"a(ts)\" direction=\"out\"/></method></interface></node>';"
         "Gio.DBusExportedObject.wrapJSObject(xml, {List: () => []})"
         ".export(Gio.DBus.session, '/org/example/nixer/Windows');"
         "Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.example.nixer.Windows', 0, null, null);"
         "new GLib.MainLoop(null, false).run();"},
        Shell->clientEnvironment(), temp.file("impostor.log"));
    ASSERT_TRUE(WaitUntil([&] { return Shell->nameHasOwner("org.example.nixer.Windows"); }, ClientLimit))
        << ReadIfThere(temp.file("impostor.log"));

    const std::string dir = temp.file("app/");
    const auto nixer = startNixer(dir);
    EXPECT_TRUE(x11Window.waitForExit(ClientLimit)) << "the XWayland window was not swept";
    ASSERT_TRUE(nixer->waitForExit(ClientLimit)) << "Nixer did not end by itself\n"
                                                 << ReadIfThere(dir + "nixer.log");
    EXPECT_EQ(nixer->exitStatus(), 0) << ReadIfThere(dir + "nixer.log");
    expectSavedSettings(dir);

    const std::string said = ReadIfThere(dir + "nixer.log");
    EXPECT_EQ(
        Occurrences(said, std::string("gnome-extensions enable ") + GnomeShellWindowSystem::ExtensionUuid),
        1u)
        << said;
    EXPECT_EQ(ReadIfThere(report), "") << "a native window was reached without the extension";
}

// A GNOME Shell that hangs: it takes the listing and never answers, or lists a window and never
// answers its close request. Each sweep gives up within its bound (the shell was once awaited 5 s
// a call); an unanswered listing reads as unavailable, and the next sweep asks again.
struct HungShellCase {
    const char* name;
    bool lists;
    const char* status;
};

std::ostream& operator<<(std::ostream& out, const HungShellCase& c) {
    return out << c.name;
}

std::string HungShellScript(bool lists) {
    return std::string("const {Gio, GLib} = imports.gi; const lists = ") + (lists ? "true" : "false") +
           R"js(;
const bus = Gio.DBus.session;
const windows = `<node><interface name="org.example.nixer.Windows">
<method name="List"><arg type="a(ts)" direction="out"/></method>
<method name="Close"><arg type="t" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>`;
// Held here, or the collector would take the object off the bus.
const windowsObject = Gio.DBusExportedObject.wrapJSObject(windows, {
    ListAsync(params, invocation) {
        print('list');
        if (lists) invocation.return_value(new GLib.Variant('(a(ts))', [[[7, 'Hung - Microsoft Internet Explorer']]]));
    },
    CloseAsync(params, invocation) { print('close'); },
});
windowsObject.export(bus, '/org/example/nixer/Windows');
for (const name of ['org.gnome.Shell', 'org.example.nixer.Windows'])
    bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'RequestName',
                  new GLib.Variant('(su)', [name, 4]), null, 0, -1, null);
print('ready');
new GLib.MainLoop(null, false).run();
)js";
}

class HungGnomeShellTest : public ::testing::TestWithParam<HungShellCase> {};

TEST_P(HungGnomeShellTest, EachSweepGivesUpWithinItsBound) {
    test::BusPeer shell(HungShellScript(GetParam().lists));
    ASSERT_EQ(shell.failure(), "");
    const QString connectionName = QStringLiteral("nixer-test-hung-shell");
    {
        GnomeShellWindowSystem::Probe probe;
        const auto windows = GnomeShellWindowSystem::open(
            QDBusConnection::connectToBus(QString::fromStdString(shell.address()), connectionName), probe);
        ASSERT_TRUE(windows) << probe.whyNot;
        const std::vector<std::string> asked =
            GetParam().lists ? std::vector<std::string>{"list", "close"} : std::vector<std::string>{"list"};
        test::ExpectEachSweepGivesUpInTime(*windows, shell, GetParam().status, 0, asked, 4s);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

INSTANTIATE_TEST_SUITE_P(
    Hangs, HungGnomeShellTest,
    ::testing::Values(HungShellCase{"ListingUnanswered", false, "Window list unavailable."},
                      // An unanswered request is not counted as asked.
                      HungShellCase{"CloseUnanswered", true, "0 Closed. 1 could not be asked."}),
    [](const auto& info) { return std::string(info.param.name); });

struct BusCase {
    const char* name;
    bool busRuns;
};

class WithoutGnomeShellTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(WithoutGnomeShellTest, TheAdapterIsNotOpenedAndSaysWhy) {
    test::TempDir temp;
    const std::string address = "unix:path=" + temp.file("bus");
    std::unique_ptr<ChildProcess> daemon;
    if (GetParam().busRuns) {
        daemon = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + address},
            std::vector<std::string>{"PATH=/usr/bin:/bin"}, temp.file("bus.log"));
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(temp.file("bus")); }, ClientLimit));
    }
    const QString connectionName = QStringLiteral("nixer-test-without-shell");
    GnomeShellWindowSystem::Probe probe;
    {
        const auto windows = GnomeShellWindowSystem::open(
            QDBusConnection::connectToBus(QString::fromStdString(address), connectionName), probe);
        EXPECT_EQ(windows, nullptr);
    }
    QDBusConnection::disconnectFromBus(connectionName);
    EXPECT_FALSE(probe.shellRunning);
    EXPECT_FALSE(probe.extensionActive);
    EXPECT_FALSE(probe.whyNot.empty());
}

INSTANTIATE_TEST_SUITE_P(Buses, WithoutGnomeShellTest,
                         ::testing::Values(BusCase{"NoBus", false}, BusCase{"BusWithoutTheShell", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer

int main(int argc, char** argv) {
    // The adapter's bus connections want an application object; no event loop runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new nixer::ShellEnvironment);
    return RUN_ALL_TESTS();
}
