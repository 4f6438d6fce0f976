// The built Nixer's console form on a private Xvfb, with and without openbox: what it prints
// where, its status, what it closed, and that it leaves Nixer.ini alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CommandLine.h"
#include "ConsoleRun.h"
#include "ConstDef.h"
#include "TempDir.h"
#include "TestClient.h"
#include "Wait.h"
#include "WindowManager.h"
#include "X11TopLevelSweep.h"
#include "XProbe.h"
#include "XServer.h"

namespace nixer::test {
namespace {

using std::string;
using std::vector;

enum class Output { File, Closed, Full };

struct Case {
    const char* name;
    vector<string> arguments;
    vector<string> windows;          // nixer_test_client specs: windows that close when asked
    vector<string> refusingWindows;  // and ones that stay
    int exitStatus;
    vector<string> records;  // standard output's records, in any order (the stacking order is the server's)
    string standardError;
    bool noDisplay = false;
    Output output = Output::File;
    // When set, the root's _NET_CLIENT_LIST is replaced by this many windows: the clients' own
    // first, then ids of no window, as any X client may set it.
    std::uint32_t clientListLength = 0;
    bool windowManagerAlters = false;  // a window manager would close what the row says cannot be asked
};

struct Row {
    Case c;
    bool windowManager;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.c.name << (row.windowManager ? "/Openbox" : "/NoWindowManager");
}

const string Match(ConstDef::WindowMatchText);
const string Suffix(ConstDef::LogLineSuffix);
const string Home = "Home - " + Match;
const string Broken = "Evil\n" + Match + " : Close.\nforged";
const string BrokenLine = "Evil\\n" + Match + " : Close.\\nforged";
const string IniBefore = "[Setting]\nExitTime=1\n";

string Said(std::string_view line) {
    return string(line) + "\n";
}

void SetClientList(XProbe& probe, vector<xcb_window_t> windows, std::uint32_t length) {
    for (std::uint32_t id = 0x7f000000; windows.size() < length; ++id) windows.push_back(id);
    xcb_connection_t* c = probe.connection();
    // In parts that each fit a request of the core protocol.
    constexpr std::size_t Part = 60000;
    for (std::size_t at = 0; at < windows.size(); at += Part) {
        const std::size_t n = std::min(Part, windows.size() - at);
        xcb_change_property(c, at == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND,
                            xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                            probe.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(n), windows.data() + at);
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Records split at `end`, sorted.
vector<string> Records(const string& bytes, char end) {
    vector<string> records;
    std::size_t start = 0;
    for (std::size_t at; (at = bytes.find(end, start)) != string::npos; start = at + 1)
        records.push_back(bytes.substr(start, at - start));
    if (start != bytes.size()) records.push_back(bytes.substr(start) + "<unended>");
    std::sort(records.begin(), records.end());
    return records;
}

class ConsoleAppTest : public ::testing::TestWithParam<Row> {};

TEST_P(ConsoleAppTest, PrintsAndEndsAsTheTableSays) {
    const Case& c = GetParam().c;
    XServer server;
    std::unique_ptr<WindowManager> manager;
    if (GetParam().windowManager) manager = std::make_unique<WindowManager>(server.display());
    XProbe probe(server.display());
    vector<std::unique_ptr<TestClient>> clients;
    vector<xcb_window_t> closing, refusing;
    if (!c.windows.empty()) {
        clients.push_back(std::make_unique<TestClient>(NIXER_TEST_CLIENT, server.display(), c.windows));
        closing = clients.back()->windows();
    }
    if (!c.refusingWindows.empty()) {
        vector<string> args{"--ignore-close"};
        args.insert(args.end(), c.refusingWindows.begin(), c.refusingWindows.end());
        clients.push_back(std::make_unique<TestClient>(NIXER_TEST_CLIENT, server.display(), args));
        refusing = clients.back()->windows();
    }
    if (c.clientListLength) {
        vector<xcb_window_t> listed = closing;
        listed.insert(listed.end(), refusing.begin(), refusing.end());
        SetClientList(probe, listed, c.clientListLength);
    }
    TempDir dir;
    std::filesystem::copy_file(NIXER_EXECUTABLE, dir.file("Nixer"));
    WriteFileBytes(dir.file("Nixer.ini"), IniBefore);

    // Every Qt debug message shown: the console form asks Qt's GUI side nothing (asking it for a
    // native interface logs, and setting Qt's logging up costs a run 1 MiB), so stderr stays as
    // the table says.
    vector<string> environment{"PATH=/usr/bin:/bin", "HOME=" + dir.path(), "LANG=C.UTF-8",
                               "QT_LOGGING_RULES=*.debug=true"};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) environment.push_back(string(name) + "=" + value);
    }
    if (!c.noDisplay) environment.push_back("DISPLAY=" + server.display());
    const char* script = c.output == Output::Closed ? "exec \"$@\" 2>\"$0\" >&-" : "exec \"$@\" 2>\"$0\"";
    vector<string> argv{"/bin/sh", "-c", script, dir.file("stderr"), dir.file("Nixer")};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::optional<int> status;
    {
        ChildProcess process(argv, environment, c.output == Output::Full ? "/dev/full" : dir.file("stdout"));
        status = process.waitExit(DefaultWaitBound * 3);
    }
    ASSERT_TRUE(status.has_value()) << "Nixer did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "Nixer ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), c.exitStatus);
    const bool nul = std::find(c.arguments.begin(), c.arguments.end(), "-0") != c.arguments.end();
    if (c.output == Output::File) {
        vector<string> expected = c.records;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Records(ReadFileBytes(dir.file("stdout")), nul ? '\0' : '\n'), expected);
    }
    EXPECT_EQ(ReadFileBytes(dir.file("stderr")), c.standardError);

    const bool closes = std::find(c.arguments.begin(), c.arguments.end(), "--close") != c.arguments.end();
    for (std::size_t i = 0; i < closing.size(); ++i) {
        const xcb_window_t window = closing[i];
        // Without a window manager, a window that takes no WM_DELETE_WINDOW cannot be asked.
        const bool deaf = c.windows[i].find("nodelete") < c.windows[i].find(':');
        if (closes && c.exitStatus != 2 && !c.noDisplay && !deaf &&
            c.windows[i].find(Match) != string::npos) {
            EXPECT_TRUE(WaitUntil([&] { return !probe.windowExists(window); })) << "a window was not closed";
        } else {
            EXPECT_TRUE(probe.windowExists(window)) << "a window was closed";
        }
    }
    for (const xcb_window_t window : refusing) EXPECT_TRUE(probe.windowExists(window));
    EXPECT_EQ(ReadFileBytes(dir.file("Nixer.ini")), IniBefore);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const string name = entry.path().filename().string();
        EXPECT_TRUE(name == "Nixer" || name == "Nixer.ini" || name == "stdout" || name == "stderr")
            << name << " was added beside Nixer";
    }
}

const vector<Case> Cases{
    Case{"ListMatchingAndNearMisses",
         {"--list"},
         {"net:" + Home, "net:Microsoft Internet Explore", "latin1:microsoft internet explorer",
          "net:" + Broken},
         {},
         0,
         {Home, BrokenLine},
         ""},
    Case{"ListNulSeparated", {"--list", "-0"}, {"net:" + Home, "net:" + Broken}, {}, 0, {Home, Broken}, ""},
    Case{"ListNoneMatching", {"--list"}, {"net:Other"}, {}, 1, {}, ""},
    Case{"CloseMatching",
         {"--close"},
         {"net:" + Home, "net:Other", "net:" + Broken},
         {},
         0,
         {Home + Suffix, BrokenLine + Suffix},
         ""},
    Case{"CloseNoneMatching", {"--close"}, {"net:Other"}, {}, 1, {}, ""},
    Case{"CloseWaitAllGone", {"--close", "--wait", "10"}, {"net:" + Home}, {}, 0, {Home + Suffix}, ""},
    Case{"CloseWaitRefused",
         {"--close", "--wait", "0.5"},
         {"net:" + Home},
         {"net:Stays - " + Match},
         4,
         {Home + Suffix, "Stays - " + Match + Suffix},
         Said(string(ConstDef::ConsoleStillOpen) + "Stays - " + Match)},
    // A window that could not be asked skips no wait: the one asked that stays is named, and the
    // request not delivered decides the status.
    Case{"CloseWaitOneNotAsked",
         {"--close", "--wait", "0.5"},
         {"net,nodelete:Deaf - " + Match},
         {"net:Stays - " + Match},
         3,
         {"Stays - " + Match + Suffix},
         Said("nixer: \"Deaf - " + Match +
              "\" could not be asked to close: no window manager closes it, and it does not take "
              "WM_DELETE_WINDOW") +
             Said(string(ConstDef::ConsoleStillOpen) + "Stays - " + Match),
         false,
         Output::File,
         0,
         true},
    // A surrogate's bytes alone are no UTF-8: escaped as its value, never passed on raw.
    Case{"ListSurrogateEscaped",
         {"--list"},
         {"net:Odd \xED\xA0\x80 - " + Match},
         {},
         0,
         {"Odd \\uD800 - " + Match},
         ""},
    Case{"NoDisplay",
         {"--list"},
         {"net:" + Home},
         {},
         3,
         {},
         "nixer: no windows can be swept: DISPLAY is not set\n" + Said(ConstDef::ConsoleListUnavailable),
         true},
    // Read up to a bound far beyond any desktop's, and said once when cut.
    Case{"ListWithTheLongestClientListRead",
         {"--list"},
         {"net:" + Home},
         {},
         0,
         {Home},
         "",
         false,
         Output::File,
         X11TopLevelSweep::ClientListLimit},
    Case{"ListWithAHostileClientList",
         {"--list"},
         {"net:" + Home},
         {},
         0,
         {Home},
         string(ConstDef::X11ClientListCut) + std::to_string(X11TopLevelSweep::ClientListLimit) + "\n",
         false,
         Output::File,
         1000000},
    Case{"UsageError",
         {"--close", "--list"},
         {"net:" + Home},
         {},
         2,
         {},
         AnswerCommandLine({"--close", "--list"}, CommandLineStyle::Posix).text},
    Case{"StdoutClosed",
         {"--list"},
         {"net:" + Home},
         {},
         3,
         {},
         WriteErrorMessage(std::strerror(EBADF)),
         false,
         Output::Closed},
    Case{"StdoutFull",
         {"--close"},
         {"net:" + Home},
         {},
         3,
         {},
         WriteErrorMessage(std::strerror(ENOSPC)),
         false,
         Output::Full},
};

vector<Row> Rows() {
    vector<Row> rows;
    for (const bool manager : {false, true}) {
        for (const Case& c : Cases) {
            if (!(manager && c.windowManagerAlters)) rows.push_back({c, manager});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleAppTest, ::testing::ValuesIn(Rows()), [](const auto& info) {
    return string(info.param.c.name) + (info.param.windowManager ? "_Openbox" : "_NoWindowManager");
});

// A desktop reached over D-Bus, named in NIXER_WINDOW_SYSTEM, is looked for only on the bus the
// session publishes. Left to libdbus, an X session would get a bus autolaunched through
// dbus-launch, which outlives Nixer; the PATH's dbus-launch records whether it was run.
struct BusCase {
    const char* name;
    const char* system;
    bool userBus;  // a bus listens on the runtime directory's "bus" socket, as systemd's user bus does
    const char* whyNot;
};

void PrintTo(const BusCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleSessionBusTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(ConsoleSessionBusTest, StartsNoBusAndSaysWhatItFound) {
    const BusCase& c = GetParam();
    XServer server;
    TempDir dir;
    const string runtime = dir.file("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(dir.file("bin"));
    const string launchRecord = dir.file("dbus-launch-ran");
    WriteFileBytes(dir.file("bin/dbus-launch"), "#!/bin/sh\necho \"$@\" >>'" + launchRecord + "'\nexit 1\n");
    std::filesystem::permissions(dir.file("bin/dbus-launch"), std::filesystem::perms::owner_all);
    std::unique_ptr<ChildProcess> userBus;
    if (c.userBus) {
        userBus = std::make_unique<ChildProcess>(
            vector<string>{"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + runtime + "/bus"},
            vector<string>{"PATH=/usr/bin:/bin"}, dir.file("bus.log"));
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(runtime + "/bus"); }));
    }
    std::filesystem::copy_file(NIXER_EXECUTABLE, dir.file("Nixer"));
    const vector<string> environment{"PATH=" + dir.file("bin") + ":/usr/bin:/bin",
                                     "HOME=" + dir.path(),
                                     "LANG=C.UTF-8",
                                     "DISPLAY=" + server.display(),
                                     "XDG_RUNTIME_DIR=" + runtime,
                                     string("NIXER_WINDOW_SYSTEM=") + c.system};
    std::optional<int> status;
    {
        ChildProcess nixer(
            {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", dir.file("stderr"), dir.file("Nixer"), "--list"},
            environment, dir.file("stdout"));
        status = nixer.waitExit(DefaultWaitBound * 3);
    }
    ASSERT_TRUE(status.has_value()) << "Nixer did not end";
    // X11 stands in, and lists no matching window.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_EQ(ReadFileBytes(dir.file("stderr")), string("nixer: NIXER_WINDOW_SYSTEM=") + c.system +
                                                     " cannot be used: " + c.whyNot +
                                                     "; choosing one automatically\n");
    EXPECT_FALSE(std::filesystem::exists(launchRecord)) << "dbus-launch ran: " << ReadFileBytes(launchRecord);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ConsoleSessionBusTest,
    ::testing::Values(BusCase{"KWinNoBus", "kwin", false, "there is no session bus"},
                      BusCase{"GnomeNoBus", "gnome", false, "there is no session bus"},
                      BusCase{"KWinUserBus", "kwin", true, "KWin is not on the session bus"},
                      BusCase{"GnomeUserBus", "gnome", true, "GNOME Shell does not run on the session bus"}),
    [](const auto& info) { return string(info.param.name); });

}  // namespace
}  // namespace nixer::test
