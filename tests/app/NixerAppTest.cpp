// The built Nixer, copied with a Nixer.ini into a directory of its own and run on a private Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ConstDef.h"
#include "DesktopCase.h"
#include "TempDir.h"
#include "TestClient.h"
#include "Wait.h"
#include "WindowManager.h"
#include "XProbe.h"
#include "XServer.h"
#include "XsmpSessionManager.h"

namespace nixer::test {
namespace {

using std::string;
using std::vector;

string Describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + (WCOREDUMP(status) ? " (core dumped)" : "");
    }
    return "status " + std::to_string(status);
}

class NixerAppTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override {
        m_server = std::make_unique<XServer>();
        if (GetParam().windowManager) m_windowManager = std::make_unique<WindowManager>(m_server->display());
        m_probe = std::make_unique<XProbe>(m_server->display());
        std::filesystem::copy_file(NIXER_EXECUTABLE, m_dir.file("Nixer"));
    }

    void startNixer(const string& ini, ChildProcess::Environment environment = {}) {
        WriteFileBytes(iniPath(), ini);
        environment.emplace_back("QT_QPA_PLATFORM", "xcb");
        m_nixer = std::make_unique<ChildProcess>(vector<string>{m_dir.file("Nixer")}, m_server->display(),
                                                 false, environment);
    }

    // As a window manager's close button does.
    void askToClose(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_probe->atom("WM_PROTOCOLS");
        message.data.data32[0] = m_probe->atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_probe->connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_probe->connection());
    }

    bool waitMainWindowShown() {
        return WaitUntil([&] { return m_probe->viewableWindowTitled(string(ConstDef::MainCaption)) != 0; });
    }

    string iniPath() const { return m_dir.file("Nixer.ini"); }

    std::set<string> directoryEntries() const {
        std::set<string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Declared so that Nixer and the clients end before the server they are on.
    TempDir m_dir;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<XProbe> m_probe;
    std::unique_ptr<TestClient> m_client;
    std::unique_ptr<ChildProcess> m_nixer;
};

TEST_P(NixerAppTest, ServerGoingAwayEndsNixerWithoutACrashAndLeavesItsSettingsAlone) {
    // No countdown, so only the server's end can end Nixer.
    startNixer("[Setting]\r\nExitTime=0\r\nTop=1\r\n");
    const string before = ReadFileBytes(iniPath());
    ASSERT_TRUE(waitMainWindowShown()) << "Nixer's main window did not appear";

    m_probe.reset();
    m_windowManager.reset();
    m_server->stop();

    const std::optional<int> status = m_nixer->waitExit(DefaultWaitBound);
    ASSERT_TRUE(status.has_value()) << "Nixer kept running without its X server";
    EXPECT_TRUE(WIFEXITED(*status)) << "Nixer ended by " << Describe(*status);
    EXPECT_EQ(ReadFileBytes(iniPath()), before);
    EXPECT_EQ(directoryEntries(), (std::set<string>{"Nixer", "Nixer.ini"})) << "a stray file was left";
}

// The same harness with the server alive: the countdown ends Nixer, which saves as it closes. Its
// first sweep meets hostile titles on the way, through Qt's own text handling; under openbox some
// of those windows may still be being framed then, and must close all the same.
TEST_P(NixerAppTest, CountdownEndsNixerWhichWritesItsSettingsAfterSweepingHostileTitles) {
    m_client = std::make_unique<TestClient>(
        NIXER_TEST_CLIENT, m_server->display(),
        vector<string>{"net:Bad \x80\xC3( \xED\xA0\x80 - Microsoft Internet Explorer \xE2",
                       "net,big:%s%n%d - Microsoft Internet Explorer ",
                       "latin1:Tab\there\r\nnew line\x1B[31m - Microsoft Internet Explorer",
                       "ct:日本語 %n - Microsoft Internet Explorer"});
    startNixer("[Setting]\r\nExitTime=1\r\n");

    const std::optional<int> status = m_nixer->waitExit(DefaultWaitBound);
    ASSERT_TRUE(status.has_value()) << "the countdown did not end Nixer";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "Nixer ended by " << Describe(*status);
    // The client ends once Nixer has closed every one of its windows.
    EXPECT_TRUE(m_client->process().waitExit(DefaultWaitBound).has_value()) << "windows were left open";
    for (const xcb_window_t w : m_client->windows()) EXPECT_FALSE(m_probe->windowExists(w)) << w;

    const string ini = ReadFileBytes(iniPath());
    EXPECT_TRUE(std::regex_search(ini, std::regex("(^|\n)ExitTime=1\r?\n"))) << ini;
    for (const std::string_view key :
         {ConstDef::TopKey, ConstDef::LeftKey, ConstDef::WidthKey, ConstDef::HeightKey}) {
        EXPECT_TRUE(std::regex_search(ini, std::regex("(^|\n)" + string(key) + "=-?[0-9]+\r?\n")))
            << key << ini;
    }
    EXPECT_EQ(directoryEntries(), (std::set<string>{"Nixer", "Nixer.ini"})) << "a stray file was left";
}

// A session save (a checkpoint, or a log-out that is then cancelled) leaves the session going on,
// so closing Nixer afterwards saves as usual. Only the session's real end, told by the session
// manager after the save, ends Nixer without saving, as logging off does on Windows.
TEST_P(NixerAppTest, ASessionSaveChangesNothingAndOnlyTheSessionsEndSkipsTheSave) {
    for (const bool sessionEnds : {false, true}) {
        SCOPED_TRACE(sessionEnds ? "the session ends" : "the session is saved, then Nixer closed");
        XsmpSessionManager manager;
        // No countdown: only the session manager or the close request ends Nixer.
        startNixer("[Setting]\r\nExitTime=0\r\n", {{"SESSION_MANAGER", manager.address()}});
        const string before = ReadFileBytes(iniPath());
        ASSERT_TRUE(manager.waitRegistered(DefaultWaitBound))
            << "Nixer did not register with the session manager";
        ASSERT_TRUE(waitMainWindowShown()) << "Nixer's main window did not appear";
        ASSERT_TRUE(manager.saveSession(DefaultWaitBound)) << "Nixer did not answer the session save";
        if (sessionEnds) {
            ASSERT_TRUE(manager.endSession(DefaultWaitBound)) << "Nixer did not leave the ending session";
        } else {
            askToClose(m_probe->viewableWindowTitled(string(ConstDef::MainCaption)));
        }

        const std::optional<int> status = m_nixer->waitExit(DefaultWaitBound);
        ASSERT_TRUE(status.has_value()) << "Nixer kept running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "Nixer ended by " << Describe(*status);
        const string ini = ReadFileBytes(iniPath());
        if (sessionEnds) {
            EXPECT_EQ(ini, before);
        } else {
            for (const std::string_view key : {ConstDef::ExitTimeKey, ConstDef::TopKey, ConstDef::LeftKey,
                                               ConstDef::WidthKey, ConstDef::HeightKey}) {
                EXPECT_TRUE(std::regex_search(ini, std::regex("(^|\n)" + string(key) + "=-?[0-9]+\r?\n")))
                    << key << ini;
            }
        }
        EXPECT_EQ(directoryEntries(), (std::set<string>{"Nixer", "Nixer.ini"})) << "a stray file was left";
        std::filesystem::remove(iniPath());
    }
}

// A hand-edited Nixer.ini with a size beyond the screen or a place off it: the window comes up
// inside the 1024 x 768 screen, and closing it writes the frame it really had there.
TEST_P(NixerAppTest, AStoredFrameBeyondTheScreenIsFittedToItAndTheRealFrameWritten) {
    for (const char* geometry :
         {"Top=171\r\nLeft=214\r\nWidth=40000\r\nHeight=40000\r\n",
          "Top=2000\r\nLeft=3000\r\nWidth=359\r\nHeight=188\r\n",
          "Top=-2147483647\r\nLeft=2147483647\r\nWidth=2147483647\r\nHeight=-2147483647\r\n",
          // No size at all: the window takes the design's, never a sliver.
          "Top=171\r\nLeft=214\r\nWidth=0\r\nHeight=-40000\r\n"}) {
        SCOPED_TRACE(geometry);
        // No countdown: the test closes the window once it has seen where it is.
        startNixer(string("[Setting]\r\nExitTime=0\r\n") + geometry);
        ASSERT_TRUE(waitMainWindowShown()) << "Nixer's main window did not appear";
        const xcb_window_t window = m_probe->viewableWindowTitled(string(ConstDef::MainCaption));
        vector<int> frame;
        const auto inside = [&] {
            frame = m_probe->outerFrame(window);
            return frame.size() == 4 && frame[0] >= 0 && frame[1] >= 0 && frame[2] > 0 && frame[3] > 0 &&
                   frame[0] + frame[2] <= 1024 && frame[1] + frame[3] <= 768;
        };
        EXPECT_TRUE(WaitUntil(inside)) << "the window is not inside the screen";
        // The window manager may still be settling the frame; the place it keeps is the one that counts.
        vector<int> settled;
        EXPECT_TRUE(WaitUntil([&] {
            settled = frame;
            return inside() && frame == settled;
        }));
        // However small or large the stored size, every control has room.
        EXPECT_GE(frame[2], Design::MainWindow.bounds.width / 2);
        EXPECT_GE(frame[3], Design::MainWindow.bounds.height / 2);
        askToClose(window);

        const std::optional<int> status = m_nixer->waitExit(DefaultWaitBound);
        ASSERT_TRUE(status.has_value()) << "Nixer did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "Nixer ended by " << Describe(*status);
        ASSERT_EQ(frame.size(), 4u);
        const string written = "[Setting]\r\nExitTime=0\r\nTop=" + std::to_string(frame[1]) +
                               "\r\nLeft=" + std::to_string(frame[0]) +
                               "\r\nWidth=" + std::to_string(frame[2]) +
                               "\r\nHeight=" + std::to_string(frame[3]) + "\r\n";
        EXPECT_EQ(ReadFileBytes(iniPath()), written);
        std::filesystem::remove(iniPath());
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, NixerAppTest, Desktops(), DesktopName);

// The executable taken anywhere, as Nixer is made to be used: it speaks the user's language from
// the catalogue built into it, and an installed catalogue beside it comes first only when it is
// sound, so a broken one never blanks the windows. Seen where a user sees it: the settings
// dialog's title, opened with the keys a user presses.
struct LayoutCase {
    const char* name;
    string program;        // where the executable is, in the test's folder
    string installed;      // the .mo put where an install keeps it ("": none)
    string settingsTitle;  // the dialog's title as shown
    string standardError;  // with <mo> for the installed catalogue's path
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

string BuiltJapanese() {
    return ReadFileBytes(NIXER_JA_MO);
}

// A catalogue of one text, as a distribution's translators might update the installed one.
string UpdatedJapanese(const TempDir& dir) {
    WriteFileBytes(dir.file("updated.po"),
                   "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                   "msgid \"Settings\"\nmsgstr \"設定（更新）\"\n");
    ChildProcess msgfmt({"msgfmt", "-o", dir.file("updated.mo"), dir.file("updated.po")}, "", false);
    EXPECT_EQ(msgfmt.waitExit(DefaultWaitBound).value_or(-1), 0);
    return ReadFileBytes(dir.file("updated.mo"));
}

class NixerLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(NixerLayoutTest, SpeaksTheUsersLanguageWhereverItIsCopied) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    XServer server;
    WindowManager manager(server.display());
    XProbe probe(server.display());
    const string program = dir.file(c.program);
    std::filesystem::create_directories(std::filesystem::path(program).parent_path());
    std::filesystem::copy_file(NIXER_EXECUTABLE, program);
    WriteFileBytes(std::filesystem::path(program).parent_path() / "Nixer.ini", "[Setting]\r\nExitTime=0\r\n");
    const std::filesystem::path mo =
        (std::filesystem::path(program).parent_path() / "../share/locale/ja/LC_MESSAGES/nixer.mo")
            .lexically_normal();
    if (c.installed == "cut") {
        std::filesystem::create_directories(mo.parent_path());
        WriteFileBytes(mo, BuiltJapanese().substr(0, BuiltJapanese().size() / 2));
    } else if (c.installed == "updated") {
        std::filesystem::create_directories(mo.parent_path());
        WriteFileBytes(mo, UpdatedJapanese(dir));
    }

    const string runtime = dir.file("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ChildProcess nixer({"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", dir.file("stderr"), program},
                       server.display(), false,
                       {{"LANGUAGE", ""},
                        {"LC_ALL", "ja_JP.UTF-8"},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"XDG_RUNTIME_DIR", runtime}});
    ASSERT_TRUE(WaitUntil([&] { return probe.viewableWindowTitled(string(ConstDef::MainCaption)) != 0; }))
        << "Nixer's main window did not appear";
    ChildProcess keys({"xdotool", "search", "--sync", "--name", "^Nixer Version", "windowactivate", "--sync",
                       "key", "alt+s"},
                      server.display(), false);
    EXPECT_EQ(keys.waitExit(DefaultWaitBound).value_or(-1), 0);
    EXPECT_TRUE(WaitUntil([&] { return probe.viewableWindowTitled(c.settingsTitle) != 0; }))
        << "no settings dialog titled " << c.settingsTitle;
    string expectedError = c.standardError;
    if (const std::size_t at = expectedError.find("<mo>"); at != string::npos)
        expectedError.replace(at, 4, mo.string());
    EXPECT_EQ(ReadFileBytes(dir.file("stderr")), expectedError);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NixerLayoutTest,
    ::testing::Values(LayoutCase{"Alone", "Nixer", "", "環境設定", ""},
                      LayoutCase{"BesideABrokenInstall", "bin/Nixer", "cut", "環境設定",
                                 "nixer: <mo> is not used: it is cut short, or its tables point outside its "
                                 "texts\n"},
                      LayoutCase{"BesideAnUpdatedInstall", "bin/Nixer", "updated", "設定（更新）", ""}),
    [](const auto& info) { return string(info.param.name); });

}  // namespace
}  // namespace nixer::test
