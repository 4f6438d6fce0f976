/*
 * Runs the window listing and the browser sweep against real windows. For the fixture's tests, a
 * child program is given a spec file with one line per row of Cases, and its windows are matched
 * to the rows by the number in their user data. Log lines, count, status and the requests the
 * child reports are then compared with what the table predicts. The last test makes its windows in
 * its own process, so that it can destroy one between the listing and the flush.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "ChildProgram.h"
#include "RecordingSweepView.h"
#include "TempDir.h"
#include "Wait.h"
#include "WideConversion.h"
#include "Win32WindowSystem.h"
#include "WindowListing.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;

// 27 characters long: after 227 repeated characters it ends exactly at 254, after 228 at 255, one
// past the searched part.
const std::string Match = "Microsoft Internet Explorer";

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// A row's position plus one is its case line, the number that ties together the spec, the window
// and the report. The title takes the rest of a spec line, so it must not contain a line break.
struct WindowCase {
    const char* what;
    bool shown;
    bool ignoresClose;
    std::string title;
    bool asked;  // the sweep logs, counts and asks it to close
};

// 254 characters are searched; "あ" is three bytes in UTF-8 and "🌐" two units in UTF-16, so a
// cut by bytes or by code units would give other answers.
const std::vector<WindowCase> Cases = {
    {"plain", true, false, "Example Domain - " + Match, true},
    {"hidden", false, false, "about:blank - " + Match, true},
    {"Japanese", true, false, "\xE3\x82\x88\xE3\x81\x86\xE3\x81\x93\xE3\x81\x9D - " + Match, true},
    {"other case", true, false, "Microsoft Internet explorer", false},
    {"shorter", true, false, "Microsoft Internet Explore", false},
    {"unrelated hidden", false, false, "Mozilla Firefox", false},
    {"match ends at 254", true, false, Repeat("\xE3\x81\x82", 227) + Match, true},
    {"match ends at 255", true, false, Repeat("\xE3\x81\x82", 228) + Match, false},
    {"match ends at 254 past surrogates", true, false, Repeat("\xF0\x9F\x8C\x90", 227) + Match, true},
    {"ignores the close", true, true, "Unsaved - " + Match, true},
    // A title is any sequence of UTF-16 units: each lone surrogate stays the three bytes of its
    // value, so two such titles never read alike.
    {"lone surrogates", true, false, "\xED\xB0\x80\xED\xA0\x80 - " + Match, true},
};

// Must stay below Cases, since namespace-scope objects in one source file are initialized in order
// of definition. With the present rows it is 7 of 11.
const int AskedCases =
    static_cast<int>(std::count_if(Cases.begin(), Cases.end(), [](const WindowCase& c) { return c.asked; }));

// A file that can't be read counts as empty, so a test can poll for the report before the child
// has written it.
std::string ReadIfThere(const std::string& path) {
    try {
        return test::ReadFileBytes(path);
    } catch (const std::exception&) {
        return {};
    }
}

// Line number of the case (from 1) -> the lParam of each SC_CLOSE it received.
std::map<int, std::vector<long long>> ReadReport(const std::string& path) {
    // Values are gathered per case rather than overwritten, so a window asked twice shows up with
    // two entries.
    std::map<int, std::vector<long long>> received;
    std::istringstream in(ReadIfThere(path));
    int line = 0;
    long long lParam = 0;
    while (in >> line >> lParam) received[line].push_back(lParam);
    return received;
}

struct Listed {
    HWND handle;
    int caseLine;
};

// The LPARAM points to a pair: the process to look for and the list to fill. Returning TRUE keeps
// the enumeration going to the last window.
BOOL CALLBACK CollectOwn(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<std::pair<DWORD, std::vector<Listed>>*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    // The system may give the program windows of its own (an input method's, for one).
    if (process == found->first && std::wstring(className) == L"NixerTestWindow") {
        // Only the low 16 bits of the user data are the case line, so the rest is masked off.
        found->second.push_back(
            {window, static_cast<int>(GetWindowLongPtrW(window, GWLP_USERDATA) & 0xFFFF)});
    }
    return TRUE;
}

// The test program's windows in the order the desktop lists them, topmost first.
std::vector<Listed> WindowsOf(DWORD processId) {
    std::pair<DWORD, std::vector<Listed>> found{processId, {}};
    EnumWindows(CollectOwn, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

class Win32WindowSystemTest : public ::testing::Test {
protected:
    // The order matters: the spec must be on disk before the child starts, and the windows are
    // listed only once the ready file exists. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        std::string spec;
        for (const WindowCase& c : Cases) {
            // The first row gives "shown close Example Domain - Microsoft Internet Explorer".
            spec += std::string(c.shown ? "shown" : "hidden") + (c.ignoresClose ? " ignore " : " close ") +
                    c.title + "\n";
        }
        test::WriteFileBytes(m_dir.file("spec.txt"), spec);
        m_program = std::make_unique<test::ChildProgram>(
            test::TestProgramFolder() + L"TestWindows.exe",
            std::vector<std::wstring>{Utf8ToWide(m_dir.file("spec.txt")),
                                      Utf8ToWide(m_dir.file("report.txt")), Utf8ToWide(m_dir.file("ready"))});
        ASSERT_TRUE(m_program->started()) << "Windows error " << m_program->startError();
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                return GetFileAttributesW(Utf8ToWide(m_dir.file("ready")).c_str()) != INVALID_FILE_ATTRIBUTES;
            },
            60s));
        m_listed = WindowsOf(m_program->processId());
        ASSERT_EQ(m_listed.size(), Cases.size());
    }

    // Looks in the list taken by SetUp, not on the desktop, so a handle can still be asked for
    // after its window has closed.
    HWND handleOf(int caseLine) const {
        for (const Listed& listed : m_listed) {
            if (listed.caseLine == caseLine) return listed.handle;
        }
        return nullptr;
    }

    // Declared before m_program and therefore destroyed after it, as the child works with files in
    // this folder.
    test::TempDir m_dir;
    std::unique_ptr<test::ChildProgram> m_program;
    std::vector<Listed> m_listed;
};

TEST_F(Win32WindowSystemTest, ListsEveryWindowHiddenOnesIncludedWithItsWholeTitle) {
    Win32WindowSystem windows;
    std::map<WindowId, std::string> titles;
    for (const TopLevelWindow& window : test::ListedWindows(windows)) titles[window.id] = window.title;
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        const WindowId id = reinterpret_cast<std::uintptr_t>(handleOf(static_cast<int>(i) + 1));
        // Checked before the lookup below, because operator[] would add an empty title for a
        // missing window.
        ASSERT_TRUE(titles.contains(id)) << Cases[i].what;
        EXPECT_EQ(titles[id], Cases[i].title) << Cases[i].what;
    }
}

TEST_F(Win32WindowSystemTest, SweepAsksLogsAndCountsTheMatchingWindowsAndOnlyThoseClose) {
    std::vector<std::string> expectedLines;
    std::vector<int> asked;
    // Walks the windows in desktop order, not table order, because the sweep's log lines are
    // compared in sequence.
    for (const Listed& listed : m_listed) {
        const WindowCase& c = Cases[static_cast<std::size_t>(listed.caseLine - 1)];
        if (!c.asked) continue;
        expectedLines.push_back(LogLine(c.title));
        asked.push_back(listed.caseLine);
    }

    Win32WindowSystem windows;
    test::RecordingSweepView view;
    // Starts at a value no sweep should give, so a count that was never written fails the test.
    std::int32_t closedCount = -1;
    SweepBrowserWindows(windows, view, view, closedCount);

    EXPECT_EQ(view.lines, expectedLines);
    EXPECT_EQ(closedCount, AskedCases);
    EXPECT_EQ(view.status, std::to_string(AskedCases) + " Closed.");

    const std::string report = m_dir.file("report.txt");
    // The child handles its requests in its own time, so the report is polled until as many
    // windows as were asked appear in it.
    ASSERT_TRUE(test::WaitUntil([&] { return ReadReport(report).size() == asked.size(); }, 30s))
        << "close requests received: " << ReadIfThere(report);
    const auto received = ReadReport(report);
    for (int line : asked) {
        const WindowCase& c = Cases[static_cast<std::size_t>(line - 1)];
        ASSERT_TRUE(received.contains(line)) << c.what;
        // One request each, marked as given through a system accelerator.
        EXPECT_EQ(received.at(line), std::vector<long long>{-1}) << c.what;
        if (!c.ignoresClose) {
            EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(handleOf(line)); }, 30s)) << c.what;
        }
    }
    // Windows that were not asked, and the one that ignores the request, must still exist.
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        if (!Cases[i].asked || Cases[i].ignoresClose) {
            EXPECT_TRUE(IsWindow(handleOf(static_cast<int>(i) + 1))) << Cases[i].what;
        }
    }
    // Read once more after the waits above, to catch a request that reached a further window late.
    EXPECT_EQ(ReadReport(report).size(), asked.size());

    // The window that stayed open is asked again by the next sweep.
    test::RecordingSweepView again;
    // closedCount still holds 7 here, so a sweep that added to it instead of setting it would give
    // 8.
    SweepBrowserWindows(windows, again, again, closedCount);
    EXPECT_EQ(again.lines, std::vector<std::string>{LogLine("Unsaved - " + Match)});
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(again.status, "1 Closed.");
}

// A window destroyed between the listing and its request needed none: it is neither taken nor
// failed, while a window still there is taken.
TEST(Win32WindowSystemFlush, AWindowGoneBeforeItsRequestIsNeitherAskedNorFailed) {
    const auto make = [](const wchar_t* title) {
        return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    };
    HWND gone = make(L"Gone - Microsoft Internet Explorer");
    HWND stays = make(L"Stays - Microsoft Internet Explorer");
    ASSERT_TRUE(gone && stays);
    const auto id = [](HWND window) {
        return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window));
    };

    Win32WindowSystem windows;
    // The listing runs while both windows exist, which puts the destruction between it and the
    // requests.
    ASSERT_TRUE(windows.topLevelWindows().has_value());
    // DestroyWindow works only from the thread that created the window, which is why this test
    // doesn't use the child's windows.
    DestroyWindow(gone);
    windows.postClose(id(gone));
    windows.postClose(id(stays));
    const CloseReport report = windows.flush();

    EXPECT_EQ(report.asked, std::vector<WindowId>{id(stays)});
    EXPECT_TRUE(report.failed.empty());
    DestroyWindow(stays);
}

}  // namespace
}  // namespace nixer
