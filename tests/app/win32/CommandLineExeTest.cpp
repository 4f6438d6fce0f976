// Nixer.exe given arguments under Wine: the box it answers with, its exit code, and that it
// neither sweeps nor saves unless it runs. A matching window of another program is open all along.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "CommandLine.h"
#include "ConstDef.h"
#include "StartAnswerBox.h"
#include "TempDir.h"
#include "Wait.h"
#include "WideConversion.h"
#include "Win32TestFiles.h"

namespace nixer::test {
namespace {

using namespace std::chrono_literals;
using std::string;
using std::wstring;

// One row of the table: what Nixer is started with and what must be seen of it. An empty boxText
// skips the whole box check, so such a row relies on the exit code and `runs` alone.
struct Case {
    const char* name;
    std::vector<wstring> arguments;
    DWORD exitCode;
    string boxText;  // empty: Nixer runs, answering nothing
    bool runs;       // shows its window, sweeps and saves
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages,
// not the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The process's top-level window of the class and title given (any title when empty).
HWND WindowOf(DWORD processId, const wchar_t* className, const wstring& title) {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        const wstring& title;
        HWND found;
    } search{processId, className, title, nullptr};
    // Returning FALSE stops the enumeration at the first match, so the result of EnumWindows says
    // nothing useful and `found` is read instead; it stays null when no window fits. A null class
    // name matches any class. Text is cut at 255 characters, so a longer title never matches.
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetClassNameW(window, text, 256);
            if (owner != s.processId || (s.className && wstring(text) != s.className)) return TRUE;
            GetWindowTextW(window, text, 256);
            if (!s.title.empty() && s.title != text) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The baseline for the settings check: the same bytes afterwards mean nothing was saved, any
// difference counts as a save.
const string IniBefore = "[Setting]\r\nExitTime=1\r\n";
// The expected text comes from the same function core answers with, so the cases check that the
// box shows that answer, not how it is worded.
const string Usage = AnswerCommandLine({"--help"}, CommandLineStyle::Windows).text;
// As long as a command line may be: what the box repeats of it is cut.
const wstring Huge(30000, L'W');
const string HugeRefusal = AnswerCommandLine({string(30000, 'W')}, CommandLineStyle::Windows).text;

class CommandLineExeTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineExeTest, AnswersOrRunsAsTheTableSays) {
    const Case& c = GetParam();
    TempDir dir;
    // Each case runs a copy in its own temporary folder, so the settings and the report of one
    // case cannot affect another.
    std::filesystem::copy_file(WinePath(NIXER_EXE), PathFromUtf8(dir.file("Nixer.exe")));
    WriteFileBytes(dir.file("Nixer.ini"), IniBefore);
    WriteFileBytes(dir.file("spec.txt"), "shown close Home - Microsoft Internet Explorer\n");
    ChildProgram browser(WinePath(NIXER_TEST_WINDOWS),
                         {Utf8ToWide(dir.file("spec.txt")), Utf8ToWide(dir.file("report.txt")),
                          Utf8ToWide(dir.file("ready"))});
    ASSERT_TRUE(browser.started()) << "Windows error " << browser.startError();
    // Nixer starts only once the window is ready. Otherwise a sweep could come too early, and the
    // cases that expect no sweep would pass without having had anything to sweep.
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(PathFromUtf8(dir.file("ready"))); }, 60s))
        << "the stand-in never got ready; its exit code: " << browser.wait(0);

    ChildProgram nixer(Utf8ToWide(dir.file("Nixer.exe")), c.arguments);
    ASSERT_TRUE(nixer.started()) << "Windows error " << nixer.startError();
    const wstring mainCaption = Utf8ToWide(string(ConstDef::MainCaption));
    HWND box = nullptr;
    bool mainWindowShown = false;
    if (!c.boxText.empty()) {
        ASSERT_TRUE(WaitUntil(
            [&] {
                box = WindowOf(nixer.processId(), L"#32770", L"Nixer");
                // Once seen, the main window stays noted, even if it is gone by the next round. It
                // is looked for only while waiting for the box, so a case without a box leaves
                // this false.
                mainWindowShown = mainWindowShown || WindowOf(nixer.processId(), nullptr, mainCaption);
                // An early end of the process stops the wait too, so a missing box is reported at
                // once by the assertion below and not after the full minute.
                return box || nixer.wait(0) != STILL_ACTIVE;
            },
            60s))
            << "Nixer neither answered nor ended";
        ASSERT_NE(box, nullptr) << "Nixer ended without a box";
        wchar_t text[2048] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 2048);
        EXPECT_EQ(WideToUtf8(text), c.boxText);
        // Its OK button and close box are within reach: the whole box is on the screen.
        RECT frame{};
        GetWindowRect(box, &frame);
        // GetMonitorInfoW needs the structure's size filled in beforehand.
        MONITORINFO screen{sizeof(screen)};
        // The nearest monitor is found even for a box wholly off the screen, so the comparison
        // below fails with real coordinates.
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &screen);
        EXPECT_TRUE(frame.left >= screen.rcMonitor.left && frame.top >= screen.rcMonitor.top &&
                    frame.right <= screen.rcMonitor.right && frame.bottom <= screen.rcMonitor.bottom)
            << "the box (" << frame.left << ", " << frame.top << ")-(" << frame.right << ", " << frame.bottom
            << ") is not within the screen (" << screen.rcMonitor.right << " x " << screen.rcMonitor.bottom
            << ")";
        EXPECT_FALSE(mainWindowShown) << "the main window was shown with the box";
        // Posted, not sent, so the test does not wait for the box to handle it. The checks above
        // are EXPECTs, so a failed one still gets here and the process can end.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    // Running, it ends by itself after a second: a box would hold it.
    EXPECT_EQ(nixer.wait(60000), c.exitCode);

    // Read after Nixer has ended. A report that was never written counts as empty, the same as no
    // sweep.
    const string report = std::filesystem::exists(PathFromUtf8(dir.file("report.txt")))
                              ? ReadFileBytes(dir.file("report.txt"))
                              : string();
    if (c.runs) {
        EXPECT_NE(report, "") << "the matching window was not swept";
        EXPECT_NE(ReadFileBytes(dir.file("Nixer.ini")), IniBefore) << "the settings were not saved";
    } else {
        EXPECT_EQ(report, "") << "the matching window was swept";
        EXPECT_EQ(ReadFileBytes(dir.file("Nixer.ini")), IniBefore);
        EXPECT_FALSE(mainWindowShown);
    }
}

// Answers that were asked for exit with 0, refused arguments with 2. The huge refusal is expected
// without its last character. Each name becomes part of a test's name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineExeTest,
    ::testing::Values(
        Case{"Help", {L"--help"}, 0, AnswerBoxText(Usage), false},
        Case{"ShortHelp", {L"-h"}, 0, AnswerBoxText(Usage), false},
        Case{"SlashQuestionMark", {L"/?"}, 0, AnswerBoxText(Usage), false},
        Case{"Version", {L"--version"}, 0, "Nixer 1.20", false},
        Case{"UnknownOption", {L"--bogus"}, 2, "nixer: unknown option '--bogus'; see 'Nixer --help'", false},
        Case{"Argument",
             {L"ページ.html"},
             2,
             "nixer: unexpected argument 'ページ.html'; see 'Nixer --help'",
             false},
        Case{"HugeArgument", {Huge}, 2, HugeRefusal.substr(0, HugeRefusal.size() - 1), false},
        Case{"NoArgument", {}, 0, "", true}),
    [](const ::testing::TestParamInfo<Case>& info) { return string(info.param.name); });

}  // namespace
}  // namespace nixer::test
