// Nixer.com under Wine, with its standard output and error in files:
// the titles it hands over, and the Nixer.exe it starts, wherever the two lie.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "ConsoleRun.h"
#include "ConstDef.h"
#include "TempDir.h"
#include "Wait.h"
#include "WideConversion.h"
#include "Win32FileStore.h"
#include "Win32TestFiles.h"

namespace nixer::test {
namespace {

using namespace std::chrono_literals;
using std::string;
using std::wstring;

// Copies a program of the build into `folder` (a UTF-8 path ending with a separator) as `name`.
void CopyProgram(const char* built, const string& folder, const char* name) {
    ASSERT_TRUE(CopyFileW(WinePath(built).c_str(), LongForm(folder + name).c_str(), FALSE))
        << "Windows error " << GetLastError();
}

struct Finished {
    DWORD status = STILL_ACTIVE;
    string output;  // the bytes written to standard output
    string errors;  // and to standard error
};

// Runs `program` with `arguments` (as typed after its name), its standard output in a file, until
// it ends.
Finished RunConsole(const string& program, const wstring& arguments, const TempDir& dir) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    const auto create = [&](const char* name) {
        return CreateFileW(Utf8ToWide(dir.file(name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE output = create("stdout");
    const HANDLE errors = create("stderr");
    const HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                     OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    wstring commandLine = L"nixer " + arguments;
    // Wine starts no program by a name of MAX_PATH characters or more: the short one it is.
    wstring path(32768, L'\0');
    path.resize(GetShortPathNameW(LongForm(program).c_str(), path.data(), static_cast<DWORD>(path.size())));
    Finished finished;
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &finished.status);
        if (finished.status == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "Windows error " << GetLastError();
    }
    CloseHandle(output);
    CloseHandle(errors);
    CloseHandle(input);
    finished.output = ReadFileBytes(dir.file("stdout"));
    finished.errors = ReadFileBytes(dir.file("stderr"));
    return finished;
}

struct TitleCase {
    const char* name;
    wstring arguments;
    // What Nixer.com prints for a window of this title.
    string (*printed)(const string& title);
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class NixerComTitles : public ::testing::TestWithParam<TitleCase> {};

// The bytes of a title, lone surrogates included, reach core's line unchanged.
TEST_P(NixerComTitles, AreThoseTheWindowHas) {
    const string title = "\xED\xB0\x80\xED\xA0\x80 - Microsoft Internet Explorer";
    TempDir dir;
    WriteFileBytes(dir.file("spec.txt"), "shown ignore " + title + "\n");
    ChildProgram window(WinePath(NIXER_TEST_WINDOWS),
                        {Utf8ToWide(dir.file("spec.txt")), Utf8ToWide(dir.file("report.txt")),
                         Utf8ToWide(dir.file("ready"))});
    ASSERT_TRUE(window.started()) << "Windows error " << window.startError();
    ASSERT_TRUE(WaitUntil([&] { return Exists(dir.file("ready")); }, 60s));
    const string folder = dir.path();
    CopyProgram(NIXER_COM, folder, "Nixer.com");

    const Finished run = RunConsole(folder + "Nixer.com", GetParam().arguments, dir);
    EXPECT_EQ(run.status, 0U) << run.errors;
    EXPECT_EQ(run.output, GetParam().printed(title));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NixerComTitles,
    ::testing::Values(TitleCase{"List", L"--list",
                                [](const string&) {
                                    // Each lone surrogate written as its value, so two titles that
                                    // differ there never print alike.
                                    return string("\\uDC00\\uD800 - Microsoft Internet Explorer\n");
                                }},
                      TitleCase{"NulSeparated", L"--list -0", [](const string& t) { return t + '\0'; }}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return string(info.param.name); });

// In a folder whose path is longer than MAX_PATH, as the file system allows, Nixer.com without
// a console option still starts the Nixer.exe beside it.
TEST(NixerComStart, StartsNixerExeFromAFolderPastMaxPath) {
    TempDir dir;
    const string folder = MakeLongFolder(dir.path(), 300);
    CopyProgram(NIXER_EXE, folder, "Nixer.exe");
    CopyProgram(NIXER_COM, folder, "Nixer.com");
    Win32FileStore files;
    const string ini = folder + string(ConstDef::SettingsFileName);
    ASSERT_TRUE(files.replace(ini, "[Setting]\r\nExitTime=1\r\n"));

    const Finished run = RunConsole(folder + "Nixer.com", L"", dir);
    EXPECT_EQ(run.status, 0U) << run.errors;
    // The window form ran there: it ends by itself after a second and saves its frame.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<string> saved = files.read(ini);
            return saved && saved->find("Height=") != string::npos;
        },
        60s))
        << "Nixer.exe never saved in " << folder;
}

}  // namespace
}  // namespace nixer::test
