#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <regex>
#include <set>

#include "BrowserSweep.h"
#include "BusPeer.h"
#include "ConsoleRuns.h"
#include "DesktopAdapters.h"
#include "HeadlessKWin.h"
#include "HungDesktopCheck.h"
#include "KWinWindowSystem.h"
#include "RecordingCloses.h"
#include "RecordingSweepView.h"
#include "RefusedCloseCheck.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "Wait.h"
#include "WindowListing.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::HeadlessKWin;
using test::WaitUntil;

// Bounds each wait for a client to appear, close or exit; reaching it fails the case.
constexpr auto ClientLimit = 30s;

using test::ReadIfThere;

using test::RecordingCloses;

// The cases share one KWin; each leaves it with no window and no script of Nixer's.
class KWinDesktopTest : public ::testing::Test {
protected:
    // Stays null when kwin_wayland is not installed, so SetUp has to skip before it touches this.
    static inline std::unique_ptr<HeadlessKWin> s_kwin;

    // GoogleTest runs this once for each suite, so KWinPrivatePlaceTest, which inherits it, gets a
    // KWin of its own.
    static void SetUpTestSuite() {
        if (!HeadlessKWin::installedBinary().empty()) s_kwin = std::make_unique<HeadlessKWin>();
    }
    static void TearDownTestSuite() { s_kwin.reset(); }

    std::unique_ptr<KWinWindowSystem> windows;
    // Filled by the hook each time an adapter of this case loads a script, listings made while
    // polling included.
    std::vector<std::string> loadedScripts;
    // Held by pointer, so the references that startNative and startXTerm return stay good when the
    // vector grows.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    test::TempDir temp;

    void SetUp() override {
        if (HeadlessKWin::installedBinary().empty()) {
            GTEST_SKIP() << "kwin_wayland is not installed (Debian package kwin-wayland, which "
                            "scripts/setup.sh installs)";
        }
        // A KWin that is installed but did not start fails the case; only a missing one skips it.
        ASSERT_TRUE(s_kwin->failure().empty()) << s_kwin->failure();
        windows = open();
        ASSERT_TRUE(windows);
    }

    void TearDown() override {
        // Ending the clients takes their windows away, including those a case meant to stay open,
        // which the wait below needs.
        clients.clear();
        // GoogleTest calls TearDown even after SetUp has skipped or failed, and then no adapter
        // may be open.
        if (windows) {
            // A case's own hook may refer to what ended with it.
            recordScripts(*windows);
            EXPECT_TRUE(WaitUntil(
                [&] {
                    // A list that is unavailable does not count as empty, so a KWin that stopped
                    // answering fails here too.
                    const auto listed = windows->topLevelWindows();
                    return listed && listed->empty();
                },
                ClientLimit))
                << "windows were left for the next case";
            expectNothingLeft();
        }
        windows.reset();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result may
    // therefore be null, and callers assert on it before use.
    std::unique_ptr<KWinWindowSystem> open() {
        KWinWindowSystem::Probe probe;
        auto opened = KWinWindowSystem::open({s_kwin->busAddress(), s_kwin->runtimeDir()}, probe);
        EXPECT_TRUE(opened) << probe.whyNot;
        EXPECT_TRUE(probe.kwinReached);
        if (opened) recordScripts(*opened);
        return opened;
    }

    // The hook holds `this`, so an adapter with it must not sweep after the fixture is gone.
    // TearDown calls this again to replace a hook that captured a case's local variables.
    void recordScripts(KWinWindowSystem& adapter) {
        adapter.setScriptLoadedHook([this](const std::string& name) { loadedScripts.push_back(name); });
    }

    std::string scriptDir() const { return s_kwin->runtimeDir() + "/nixer"; }

    std::vector<std::string> scriptFiles() const {
        std::vector<std::string> names;
        std::error_code ignored;
        // With an error code, a missing folder gives an iterator already at its end, so no folder
        // reads the same as no files.
        for (const auto& entry : std::filesystem::directory_iterator(scriptDir(), ignored))
            names.push_back(entry.path().filename());
        return names;
    }

    // No script of this case is still loaded in KWin, and no script file is left.
    void expectNothingLeft() {
        // Without a recorded name the loop below would pass having checked nothing. TearDown's own
        // listing loads a script, so at least one name is expected.
        EXPECT_FALSE(loadedScripts.empty());
        for (const std::string& name : loadedScripts) EXPECT_FALSE(s_kwin->scriptLoaded(name)) << name;
        EXPECT_EQ(scriptFiles(), std::vector<std::string>{});
    }

    // Does not wait for the window: callers go on to waitListed before they sweep. `report` is
    // added to the command line only when given. All clients of a case share one log file, which
    // clientLog reads for failure messages.
    ChildProcess& startNative(const std::string& title, const std::string& report = {}) {
        std::vector<std::string> argv{HeadlessKWin::program(NIXER_KWIN_TEST_TOPLEVEL), title};
        if (!report.empty()) argv.push_back(report);
        clients.push_back(
            std::make_unique<ChildProcess>(argv, s_kwin->clientEnvironment(), temp.file("clients.log")));
        return *clients.back();
    }

    // cat waits for input and leaves the title alone, where an interactive shell may set its own
    // and spoil the match.
    ChildProcess& startXTerm(const std::string& title) {
        clients.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{"xterm", "-T", title, "-e", "cat"},
                                           s_kwin->clientEnvironment(), temp.file("clients.log")));
        return *clients.back();
    }

    std::vector<std::string> titles() { return test::ListedTitles(*windows); }
    bool listed(const std::string& title) { return test::Listed(*windows, title); }

    // Each try is a full listing, with a script loaded into KWin and a name added to
    // loadedScripts.
    bool waitListed(const std::string& title) {
        return WaitUntil([&] { return listed(title); }, ClientLimit);
    }

    std::string clientLog() const { return ReadIfThere(temp.file("clients.log")); }
};

struct WindowCase {
    std::string title;
    // Whether the sweep must close it; the others must outlive the sweep.
    bool matches;
};

// Each window is mapped, and so raised, after the one before it: the listing, and the log,
// start with the last. (KWin reports captions with white space simplified, so a doubled space
// is no near miss there.)
TEST_F(KWinDesktopTest, MatchingWindowsCloseTopmostFirstAndNearMissesStay) {
    // The phrase may stand anywhere in the title but must match in case and to the last letter.
    // The third and last titles hold script code with quotes and brackets, to show that captions
    // are handled as data. Three of the seven match.
    const std::vector<WindowCase> cases{
        {"Welcome - Microsoft Internet Explorer", true},
        {"microsoft internet explorer", false},
        {"\"); workspace.clientList().forEach(function (w) { w.closeWindow(); }); (\"", false},
        {"日本語のページ - Microsoft Internet Explorer", true},
        {"Microsoft Internet Explore", false},
        {"", false},
        {"'); callDBus(\"x\"); (' Microsoft Internet Explorer \\", true},
    };
    std::vector<ChildProcess*> processes;
    for (const WindowCase& c : cases) {
        processes.push_back(&startNative(c.title));
        // Waiting here, before the next process starts, is what fixes the stacking order; started
        // together, the windows would be mapped in any order.
        ASSERT_TRUE(waitListed(c.title)) << c.title << "\n" << clientLog();
    }

    RecordingCloses recording(*windows);
    test::RecordingSweepView view;
    // No sweep counts -1, so a count that was left unset shows up in the comparison.
    std::int32_t closedCount = -1;
    SweepBrowserWindows(recording, view, view, closedCount);

    std::vector<std::string> expectedLines;
    // Walks the table backwards because the last window started is on top: the expected lines are
    // those of the seventh, fourth and first titles.
    for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
        if (c->matches) expectedLines.push_back(LogLine(c->title));
    }
    EXPECT_EQ(view.lines, expectedLines);
    EXPECT_EQ(closedCount, 3);
    EXPECT_EQ(view.status, "3 Closed.");
    // A set drops repeats, so three ids here mean three different windows were asked, not one of
    // them twice.
    EXPECT_EQ(std::set<WindowId>(recording.closed.begin(), recording.closed.end()).size(), 3u);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        if (cases[i].matches) {
            EXPECT_TRUE(processes[i]->waitForExit(ClientLimit)) << "the window did not close";
        }
    }
    // Seven windows less three closed leaves four. This is awaited because KWin may still list a
    // window for a moment after its process has ended.
    EXPECT_TRUE(WaitUntil([&] { return titles().size() == 4; }, ClientLimit));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].title);
        if (cases[i].matches) continue;
        // Both are checked: a process could live on without its window, and a listed window is
        // what the next sweep would see.
        EXPECT_TRUE(processes[i]->running());
        EXPECT_TRUE(listed(cases[i].title));
    }
}

// Nixer's own choice on Plasma: KWin's list, which holds the XWayland windows too, and X is not
// asked besides, so the xterm is asked once.
TEST_F(KWinDesktopTest, TheChosenAdapterAsksANativeAndAnXWaylandMatchOnceEach) {
    const std::string native = "Native - Microsoft Internet Explorer";
    const std::string xwayland = "Start Page - Microsoft Internet Explorer (XWayland)";
    ChildProcess& nativeWindow = startNative(native);
    ChildProcess& xterm = startXTerm(xwayland);
    ASSERT_TRUE(waitListed(native)) << clientLog();
    ASSERT_TRUE(waitListed(xwayland)) << clientLog();

    // The adapters are chosen from the process's own environment, so these four point at the
    // test's KWin for the length of that one call.
    const char* names[] = {"WAYLAND_DISPLAY", "DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        // Only variables that were set are saved. The restore first unsets all four and then puts
        // the saved ones back, so one that was unset before is unset again.
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    }
    setenv("WAYLAND_DISPLAY", s_kwin->waylandDisplay().c_str(), 1);
    setenv("DISPLAY", s_kwin->xDisplay().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", s_kwin->runtimeDir().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", s_kwin->busAddress().c_str(), 1);
    DesktopAdapters desktop = CreateDesktopAdapters();
    for (const char* name : names) unsetenv(name);
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);

    // The cast gives null when another window system was chosen, and the static_cast below relies
    // on this check having passed.
    ASSERT_NE(dynamic_cast<KWinWindowSystem*>(desktop.windows.get()), nullptr);
    // This adapter did not come from open(), so it needs the hook set here for TearDown to check
    // its scripts as well.
    recordScripts(static_cast<KWinWindowSystem&>(*desktop.windows));
    EXPECT_FALSE(desktop.keys->knownAtStart());

    RecordingCloses recording(*desktop.windows);
    test::RecordingSweepView view;
    std::int32_t closedCount = -1;
    SweepBrowserWindows(recording, view, view, closedCount);

    EXPECT_EQ(closedCount, 2);
    EXPECT_EQ(std::set<WindowId>(recording.closed.begin(), recording.closed.end()).size(), 2u);
    // The two windows were started without waiting in between, so their order is not fixed. A
    // multiset ignores order but still notices a line logged twice.
    EXPECT_EQ(std::multiset<std::string>(view.lines.begin(), view.lines.end()),
              (std::multiset<std::string>{LogLine(native), LogLine(xwayland)}));
    EXPECT_TRUE(nativeWindow.waitForExit(ClientLimit)) << "the native window did not close";
    EXPECT_TRUE(xterm.waitForExit(ClientLimit)) << "xterm did not close";
}

TEST_F(KWinDesktopTest, AWindowThatRefusesStaysAndIsCountedAgainNextSweep) {
    const std::string title = "Refusing - Microsoft Internet Explorer";
    const std::string report = temp.file("refused");
    ChildProcess& window = startNative(title, report);
    ASSERT_TRUE(waitListed(title)) << clientLog();

    // The window does not close on request, so it is TearDown, ending the process, that empties
    // the list for the next case.
    test::ExpectAskedAgainBySweeps(*windows, title, report, window, ClientLimit);
}

// KWin tells windows of one caption apart by a number, and the log shows the caption it reports.
TEST_F(KWinDesktopTest, TwoWindowsWithTheSameCaptionAreBothClosed) {
    const std::string title = "Twin - Microsoft Internet Explorer";
    ChildProcess& first = startNative(title);
    ASSERT_TRUE(waitListed(title)) << clientLog();
    ChildProcess& second = startNative(title);
    // Waiting for the title would succeed with the first window alone, and the second may carry
    // another caption, so the number of windows is awaited.
    ASSERT_TRUE(WaitUntil([&] { return titles().size() == 2; }, ClientLimit)) << clientLog();
    // Plasma 5.27 shows the second as "<title> <2>", Plasma 6 shows both alike: each is logged
    // once, by the caption the desktop shows.
    std::multiset<std::string> expected;
    // Read before the sweep, while the windows still exist to be asked for their captions.
    for (const std::string& caption : titles()) {
        EXPECT_TRUE(caption.starts_with(title)) << caption;
        expected.insert(LogLine(caption));
    }

    test::RecordingSweepView view;
    std::int32_t closedCount = -1;
    SweepBrowserWindows(*windows, view, view, closedCount);

    EXPECT_EQ(closedCount, 2);
    EXPECT_EQ(std::multiset<std::string>(view.lines.begin(), view.lines.end()), expected);
    EXPECT_TRUE(first.waitForExit(ClientLimit));
    EXPECT_TRUE(second.waitForExit(ClientLimit));
}

TEST_F(KWinDesktopTest, AWindowGoneBetweenListAndCloseIsNoError) {
    const std::string gone = "Gone - Microsoft Internet Explorer";
    const std::string stays = "Stays - Microsoft Internet Explorer";
    ChildProcess& goneWindow = startNative(gone);
    ChildProcess& staysWindow = startNative(stays);
    ASSERT_TRUE(waitListed(gone) && waitListed(stays)) << clientLog();
    // Taken while both windows exist, so it still holds the id of the one that is about to go.
    const std::vector<TopLevelWindow> before = windows->topLevelWindows().value();
    ASSERT_EQ(before.size(), 2u);

    goneWindow.stop();
    // Ending the process is not enough: until KWin itself has dropped the window, the close below
    // could still find it.
    ASSERT_TRUE(WaitUntil([&] { return !listed(gone); }, ClientLimit));
    testing::internal::CaptureStderr();
    // The stale id is sent along with the live one. Nothing on the error output shows the stale id
    // is passed over quietly, and the other window closing shows it did not hold up the rest.
    for (const TopLevelWindow& window : before) windows->postClose(window.id);
    windows->flush();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_TRUE(staysWindow.waitForExit(ClientLimit));
}

// A Nixer killed while KWin holds its script leaves it loaded; the next Nixer unloads it.
TEST_F(KWinDesktopTest, AScriptLeftByAKilledNixerIsUnloadedByTheNextOne) {
    // The sweep just made left nothing behind.
    windows->topLevelWindows();
    EXPECT_EQ(scriptFiles(), std::vector<std::string>{});

    // Works on the same bus and runtime directory as this test, so its script file lands in the
    // folder that scriptFiles() reads.
    ChildProcess child(
        {HeadlessKWin::program(NIXER_KWIN_SWEEP_CHILD), s_kwin->busAddress(), s_kwin->runtimeDir()},
        s_kwin->clientEnvironment(), temp.file("child.log"));
    std::string name;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string said = ReadIfThere(temp.file("child.log"));
            // The name counts as complete only with its newline; a half-written line would
            // otherwise be taken for a shorter name. The newline is then cut off.
            if (said.empty() || said.back() != '\n') return false;
            name = said.substr(0, said.size() - 1);
            return true;
        },
        ClientLimit));
    ASSERT_TRUE(s_kwin->scriptLoaded(name)) << name;
    child.stop();
    // The file left behind bears the script's name, with .js added.
    EXPECT_EQ(scriptFiles(), std::vector<std::string>{name + ".js"});
    EXPECT_TRUE(s_kwin->scriptLoaded(name)) << "the killed Nixer's script should still be loaded";

    // Opening alone has to clear up: no listing is made before the checks. The killed process's
    // script never went through this fixture's hook, so TearDown would not look for it.
    auto next = open();
    ASSERT_TRUE(next);
    EXPECT_FALSE(s_kwin->scriptLoaded(name));
    EXPECT_EQ(scriptFiles(), std::vector<std::string>{});
}

// Only KWin may speak for the script: another client of the bus that knows Nixer's name and even
// the run's token is refused, and its windows never reach the sweep.
TEST_F(KWinDesktopTest, AnotherBusClientCannotReportWindows) {
    const std::string real = "Real - Microsoft Internet Explorer";
    ChildProcess& window = startNative(real);
    ASSERT_TRUE(waitListed(real)) << clientLog();

    std::string forgeryAnswer;
    // The forgery is sent from inside the hook, when the script is loaded and its file can still
    // be read for the current token. This hook takes the place of the fixture's, so it records the
    // name itself for TearDown.
    windows->setScriptLoadedHook([&](const std::string& name) {
        loadedScripts.push_back(name);
        std::smatch service, token;
        const std::string script = ReadIfThere(scriptDir() + "/" + name + ".js");
        // ASSERT leaves only the lambda, not the test. The answer then stays empty and the check
        // for AccessDenied below fails.
        ASSERT_TRUE(std::regex_search(script, service, std::regex("var nixerService = \"([^\"]*)\";")));
        ASSERT_TRUE(std::regex_search(script, token, std::regex("var nixerToken = \"([^\"]*)\";")));
        // A connection of its own has its own unique name on the bus, so the call does not come
        // from KWin although its token is right.
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(s_kwin->busAddress()),
                                                            QStringLiteral("nixer-test-forger"));
        QDBusMessage forged = QDBusMessage::createMethodCall(
            QString::fromStdString(service[1]), QStringLiteral("/org/nixer/KWinSweep"),
            QStringLiteral("org.nixer.KWinSweep"), QStringLiteral("report"));
        forged << QString::fromStdString(token[1])
               << QVariantList{QVariant::fromValue(QDBusVariant(QStringLiteral("{forged}")))}
               << QVariantList{QVariant::fromValue(
                      QDBusVariant(QStringLiteral("Forged - Microsoft Internet Explorer")))};
        forgeryAnswer = bus.call(forged).errorName().toStdString();
        QDBusConnection::disconnectFromBus(bus.name());
    });

    test::RecordingSweepView view;
    std::int32_t closedCount = -1;
    SweepBrowserWindows(*windows, view, view, closedCount);

    EXPECT_EQ(forgeryAnswer, "org.freedesktop.DBus.Error.AccessDenied");
    // The forged title holds the phrase too, so had it reached the sweep it would show up here as
    // a second line.
    EXPECT_EQ(view.lines, std::vector<std::string>{LogLine(real)});
    EXPECT_TRUE(window.waitForExit(ClientLimit));
}

// Nixer is heard at its connection's unique name alone, so a second Nixer never competes with it:
// every well-known name on the bus belongs to KWin or to the bus itself.
TEST_F(KWinDesktopTest, NixerOwnsNoWellKnownName) {
    // Both adapters are open at once and both make a listing, so a name claimed at opening or
    // during a sweep would be on the bus when the names are read.
    auto second = open();
    ASSERT_TRUE(second);
    windows->topLevelWindows();
    second->topLevelWindows();

    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(s_kwin->busAddress()),
                                                        QStringLiteral("nixer-test-names"));
    // The unique name behind KWin's well-known one. Every other well-known name has to lead to
    // this same owner.
    const QString kwin = bus.interface()->serviceOwner(QStringLiteral("org.kde.KWin")).value();
    const QStringList names = bus.interface()->registeredServiceNames().value();
    EXPECT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        // Unique names begin with a colon and belong to each connection by itself, so they say
        // nothing about claimed names.
        if (name.startsWith(QLatin1Char(':')) || name == QLatin1String("org.freedesktop.DBus")) continue;
        EXPECT_EQ(bus.interface()->serviceOwner(name).value(), kwin) << name.toStdString();
    }
    QDBusConnection::disconnectFromBus(bus.name());
}

// A KWin that hangs: it takes the calls and answers none, or answers them but its script never
// reports. Either way the sweep gives up within its bound (KWin was once awaited 10 s a call),
// says the list is unavailable, and the next sweep asks again.
struct HungCase {
    const char* name;
    // False: load and unload calls are left without a reply. True: both are answered and the
    // script's run returns, but no report follows.
    bool answers;
};

std::ostream& operator<<(std::ostream& out, const HungCase& c) {
    return out << c.name;
}

// A stand-in for KWin on a bus of its own: `setup` runs first; `scripting` answers loadScript and
// unloadScript, `script` answers the loaded script's run, both as the methods of a JavaScript
// object. It takes KWin's name and prints "ready".
std::string StandInKWin(const std::string& setup, const std::string& scripting, const std::string& script) {
    return "const {Gio, GLib} = imports.gi;\n" + setup + R"js(
const bus = Gio.DBus.session;
const scriptingXml = `<node><interface name="org.kde.kwin.Scripting">
<method name="loadScript"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="i" direction="out"/></method>
<method name="unloadScript"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>`;
const scriptXml = `<node><interface name="org.kde.kwin.Script"><method name="run"/></interface></node>`;
// Held here, or the collector would take the objects off the bus.
const scriptingObject = Gio.DBusExportedObject.wrapJSObject(scriptingXml, {)js" +
           scripting + R"js(});
scriptingObject.export(bus, '/Scripting');
const scriptObject = Gio.DBusExportedObject.wrapJSObject(scriptXml, {)js" +
           script + R"js(});
scriptObject.export(bus, '/0');
bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'RequestName',
              new GLib.Variant('(su)', ['org.kde.KWin', 4]), null, 0, -1, null);
print('ready');
new GLib.MainLoop(null, false).run();
)js";
}

// A method whose name ends in Async is handed the invocation by gjs, and no reply goes out until
// the code sends one; that is how a call is left hanging. The load is printed before that choice,
// so the test sees the attempt in both cases.
std::string HungKWinScript(bool answers) {
    return StandInKWin(std::string("const answers = ") + (answers ? "true" : "false") + ";", R"js(
    loadScriptAsync(params, invocation) {
        print('load');
        if (answers) invocation.return_value(new GLib.Variant('(i)', [0]));
    },
    unloadScriptAsync(params, invocation) {
        if (answers) invocation.return_value(new GLib.Variant('(b)', [true]));
    },
)js",
                       R"js(
    runAsync(params, invocation) { invocation.return_value(null); },
)js");
}

class HungKWinTest : public ::testing::TestWithParam<HungCase> {};

TEST_P(HungKWinTest, EachSweepGivesUpWithinItsBoundAndSaysTheListIsUnavailable) {
    test::BusPeer kwin(HungKWinScript(GetParam().answers));
    ASSERT_EQ(kwin.failure(), "");
    KWinWindowSystem::Probe probe;
    const auto windows = KWinWindowSystem::open({kwin.address(), kwin.runtimeDir()}, probe);
    // Opening is expected to succeed even against this peer: the name is on the bus, and the hang
    // shows only when a sweep loads a script.
    ASSERT_TRUE(windows) << probe.whyNot;
    // The only call expected is the load of the listing script: with no list there is nothing to
    // close, so no closing run follows.
    test::ExpectEachSweepGivesUpInTime(*windows, kwin, "Window list unavailable.", 0, {"load"}, 5s);
}

INSTANTIATE_TEST_SUITE_P(Hangs, HungKWinTest,
                         ::testing::Values(HungCase{"AnswersNothing", false},
                                           HungCase{"ScriptNeverReports", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A KWin that fails in the middle of a sweep: its listing run reports two matching windows, and
// its closing run either never reports (KWin hung or went away after the listing) or reports
// that it asked only the first. Only what KWin says it asked is logged and counted.
struct MidSweepCase {
    const char* name;
    const char* closeAnswer;  // the ids the closing run reports as asked; null: it never reports
    std::string status;
    std::int32_t count;
};

std::ostream& operator<<(std::ostream& out, const MidSweepCase& c) {
    return out << c.name;
}

// Plays KWin's part by reading the script file it is told to load. It keeps the text, tells a
// listing from a closing run by nixerCloseRun, and on run picks the service name and token out of
// it to call Nixer back. `closeAnswer` is pasted in as JavaScript: ['1'] becomes an array and a
// null pointer becomes null.
std::string MidSweepKWinScript(const char* closeAnswer) {
    return StandInKWin(
        std::string("const closeAnswer = ") + (closeAnswer ? closeAnswer : "null") + ";\nlet loaded = '';",
        R"js(
    loadScriptAsync([path], invocation) {
        loaded = new TextDecoder().decode(GLib.file_get_contents(path)[1]);
        print(/var nixerCloseRun = true/.test(loaded) ? 'load close' : 'load list');
        invocation.return_value(new GLib.Variant('(i)', [0]));
    },
    unloadScriptAsync(params, invocation) { invocation.return_value(new GLib.Variant('(b)', [true])); },
)js",
        R"js(
    runAsync(params, invocation) {
        const field = name => new RegExp(`var ${name} = "([^"]*)"`).exec(loaded)[1];
        const call = (method, args) => bus.call(field('nixerService'), '/org/nixer/KWinSweep',
            'org.nixer.KWinSweep', method, args, null, 0, -1, null, null);
        if (!/var nixerCloseRun = true/.test(loaded)) {
            call('report', new GLib.Variant('(sasas)', [field('nixerToken'), ['1', '2'],
                ['A - Microsoft Internet Explorer', 'B - Microsoft Internet Explorer']]));
        } else if (closeAnswer !== null) {
            call('closed', new GLib.Variant('(sas)', [field('nixerToken'), closeAnswer]));
        }
        invocation.return_value(null);
    },
)js");
}

class MidSweepKWinTest : public ::testing::TestWithParam<MidSweepCase> {};

TEST_P(MidSweepKWinTest, CountsOnlyTheWindowsKWinSaysItAsked) {
    test::BusPeer kwin(MidSweepKWinScript(GetParam().closeAnswer));
    ASSERT_EQ(kwin.failure(), "");
    KWinWindowSystem::Probe probe;
    const auto windows = KWinWindowSystem::open({kwin.address(), kwin.runtimeDir()}, probe);
    ASSERT_TRUE(windows) << probe.whyNot;
    // Both loads are expected, in this order: the listing succeeds, so the sweep does go on to its
    // closing run before the failure shows.
    test::ExpectEachSweepGivesUpInTime(*windows, kwin, GetParam().status, GetParam().count,
                                       {"load list", "load close"}, 5s);
}

// With no report, neither window is known to have been asked: 0 closed, 2 that could not be asked.
// With ['1'] KWin has answered and left out the second id, so that window is taken as gone: it is
// neither counted nor mentioned, and the status is 1 Closed.
INSTANTIATE_TEST_SUITE_P(Failures, MidSweepKWinTest,
                         ::testing::Values(MidSweepCase{"CloseRunNeverReports", nullptr,
                                                        "0 Closed. 2 could not be asked.", 0},
                                           MidSweepCase{"OneWindowGoneMeanwhile", "['1']", "1 Closed.", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The console form over a KWin whose closing run never reports: neither window is said to be
// closed, each is told as not asked, and the status says a request could not be delivered.
TEST(MidSweepKWinConsoleTest, TellsNoFalseLineAndEndsWithStatusThree) {
    test::BusPeer kwin(MidSweepKWinScript(nullptr));
    ASSERT_EQ(kwin.failure(), "");
    test::TempDir temp;
    const std::string log = temp.file("nixer.log");
    // The environment is given whole and without a display variable, so the window system is named
    // outright. The home is a temporary one, to keep the run away from the user's files.
    ChildProcess nixer({HeadlessKWin::program(NIXER_EXECUTABLE), "--close"},
                       {"DBUS_SESSION_BUS_ADDRESS=" + kwin.address(), "XDG_RUNTIME_DIR=" + kwin.runtimeDir(),
                        "NIXER_WINDOW_SYSTEM=kwin", "HOME=" + temp.path()},
                       log);
    ASSERT_TRUE(nixer.waitForExit(ClientLimit)) << ReadIfThere(log);
    EXPECT_EQ(nixer.exitStatus(), 3) << ReadIfThere(log);
    const std::string said = ReadIfThere(log);
    // This is the ending the console form gives the line of a window it closed, so it must not
    // appear at all.
    EXPECT_EQ(said.find(" : Close."), std::string::npos) << said;
    for (const char* title : {"A - Microsoft Internet Explorer", "B - Microsoft Internet Explorer"}) {
        EXPECT_NE(said.find(std::string("\"") + title + "\" could not be asked to close"), std::string::npos)
            << said;
    }
}

struct PlaceCase {
    const char* name;
    // Sets up `path`, which does not exist yet. A plain function pointer, so the lambdas in the
    // table below cannot capture anything.
    void (*make)(const std::string& path);
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c) {
    return out << c.name;
}

// Builds on the real KWin so that the bus address is good and the directory alone can be the
// ground for refusal. The base is already a test fixture, hence WithParamInterface and not
// TestWithParam.
class KWinPrivatePlaceTest : public KWinDesktopTest, public ::testing::WithParamInterface<PlaceCase> {};

// The script goes only where no one else can read or replace it.
TEST_P(KWinPrivatePlaceTest, IsRefusedAndSaidWhy) {
    const std::string runtime = temp.file("runtime");
    GetParam().make(runtime);
    KWinWindowSystem::Probe probe;
    EXPECT_EQ(KWinWindowSystem::open({s_kwin->busAddress(), runtime}, probe), nullptr);
    // False although KWin is running at that address: the refusal is about the place, and whyNot
    // has to say so.
    EXPECT_FALSE(probe.kwinReached);
    EXPECT_NE(probe.whyNot.find("private"), std::string::npos) << probe.whyNot;
}

INSTANTIATE_TEST_SUITE_P(
    Places, KWinPrivatePlaceTest,
    ::testing::Values(PlaceCase{"Missing", [](const std::string&) {}},
                      PlaceCase{"OpenToOthers", [](const std::string& path) { mkdir(path.c_str(), 0755); }},
                      PlaceCase{"ALink",
                                [](const std::string& path) {
                                    // The target is as private as it should be, so the link itself
                                    // is the only ground for refusal.
                                    mkdir((path + "-real").c_str(), 0700);
                                    std::filesystem::create_directory_symlink(path + "-real", path);
                                }},
                      PlaceCase{"NixerFolderOpenToOthers",
                                [](const std::string& path) {
                                    // The runtime directory is in order here; only the folder for
                                    // scripts inside it is not.
                                    mkdir(path.c_str(), 0700);
                                    mkdir((path + "/nixer").c_str(), 0777);
                                    // mkdir's mode is cut by the umask, so 0777 under a umask of
                                    // 022 would come out as 0755; chmod sets the full bits
                                    // whatever the umask.
                                    chmod((path + "/nixer").c_str(), 0777);
                                }},
                      PlaceCase{"NixerFolderALink",
                                [](const std::string& path) {
                                    // Both real folders are private, so again it is only the link
                                    // that can be refused, this time one level further down.
                                    mkdir(path.c_str(), 0700);
                                    mkdir((path + "/elsewhere").c_str(), 0700);
                                    std::filesystem::create_directory_symlink(path + "/elsewhere",
                                                                              path + "/nixer");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The console form on Plasma: KWin's list is chosen as for the window, the matching window is
// listed and then closed, the near miss stays, and each run's status says so.
TEST_F(KWinDesktopTest, ConsoleFormListsAndClosesWithItsStatus) {
    const std::string match = "Console - Microsoft Internet Explorer";
    const std::string nearMiss = "Console - Microsoft Internet Explore";
    ChildProcess& browser = startNative(match);
    ChildProcess& bystander = startNative(nearMiss);
    ASSERT_TRUE(waitListed(match) && waitListed(nearMiss)) << clientLog();

    // Ends in a slash, so file names are added to it directly.
    const std::string dir = temp.file("console/");
    std::filesystem::create_directory(dir);
    // Nixer keeps its settings file beside the program, so it runs from a folder of this case's
    // own. That keeps the build folder as it was and lets the check below show that no Nixer.ini
    // was written.
    std::filesystem::copy_file(HeadlessKWin::program(NIXER_EXECUTABLE), dir + "Nixer");
    // The runs depend on their order: the first lists the match and leaves it open, the second
    // closes it, and the third finds none. That last one ends with status 1 and prints nothing,
    // although the near miss is still open.
    const std::vector<test::ConsoleRun> runs{
        {{"--list"}, 0, match + "\n"},
        {{"--close", "--wait", "20"}, 0, match + " : Close.\n"},
        {{"--list", "-0"}, 1, ""},
    };
    test::ExpectConsoleRuns(dir + "Nixer", s_kwin->clientEnvironment(), runs, dir, ClientLimit);
    EXPECT_TRUE(browser.waitForExit(ClientLimit)) << "the matching window was not closed";
    EXPECT_TRUE(listed(nearMiss));
    EXPECT_FALSE(std::filesystem::exists(dir + "Nixer.ini"));
    // These scripts were loaded by other processes and never reached the fixture's hook, so their
    // files are looked for here.
    EXPECT_EQ(scriptFiles(), std::vector<std::string>{});
    bystander.stop();
}

// The real program on Plasma: it sweeps, ends by itself after its delay and saves its settings.
TEST_F(KWinDesktopTest, NixerSweepsEndsByItselfAndSavesItsSettings) {
    const std::string title = "Run - Microsoft Internet Explorer";
    ChildProcess& browser = startNative(title);
    ASSERT_TRUE(waitListed(title)) << clientLog();

    const std::string dir = temp.file("app/");
    std::filesystem::create_directory(dir);
    // The program reads the settings beside it, so both go into this folder before it starts.
    // ExitTime=1 is what makes it end by itself, which the second wait below depends on.
    std::filesystem::copy_file(HeadlessKWin::program(NIXER_EXECUTABLE), dir + "Nixer");
    { std::ofstream(dir + "Nixer.ini", std::ios::binary) << "[Setting]\r\nExitTime=1\r\n"; }
    std::vector<std::string> env = s_kwin->clientEnvironment();
    // Names Qt's Wayland platform outright, since the client environment also offers XWayland
    // through DISPLAY.
    env.push_back("QT_QPA_PLATFORM=wayland");
    ChildProcess nixer({dir + "Nixer"}, env, temp.file("nixer.log"));

    EXPECT_TRUE(browser.waitForExit(ClientLimit)) << "the matching window was not closed\n"
                                                  << ReadIfThere(temp.file("nixer.log"));
    ASSERT_TRUE(nixer.waitForExit(ClientLimit)) << "Nixer did not end by itself\n"
                                                << ReadIfThere(temp.file("nixer.log"));
    const std::string ini = ReadIfThere(dir + "Nixer.ini");
    // ExitTime is compared with its value and line ending, to show the setting came through
    // unchanged. The position and size depend on where the window was placed, so for them only the
    // key is looked for.
    for (const char* key : {"ExitTime=1\r\n", "Top=", "Left=", "Width=", "Height="})
        EXPECT_NE(ini.find(key), std::string::npos) << key << " missing from\n" << ini;
    EXPECT_EQ(scriptFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace nixer
