// The built Nixer given arguments: what it prints where, its exit status, and that it neither
// sweeps nor saves unless it runs. A matching window is open on a private Xvfb all along.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CommandLine.h"
#include "TempDir.h"
#include "TestClient.h"
#include "Wait.h"
#include "XProbe.h"
#include "XServer.h"

namespace nixer::test {
namespace {

using std::string;
using std::vector;

// Each table row becomes one test with its own X server, one open window whose title matches, and
// a copy of the program in a fresh directory. The row's display choice turns into an environment
// entry or an argument, and a shell sends the program's two outputs to separate places. The way
// the program ended is checked before its output is read. The row's last expectation is the end
// state: either the window goes and the ini changes, or both stay as they were.
enum class Display { FromEnvironment, FromOption, None, Unreachable };
// A running Qt may warn about its environment, so then standard error is not looked at.
enum class ErrorText { Exact, OneLineStartingWith, NotChecked };

// Rows fill these fields by position, so a new field belongs at the end with a default, as
// fullOutput has; anywhere else it shifts the values of the existing rows.
struct Case {
    const char* name;
    vector<string> arguments;
    Display display;
    int exitStatus;
    string standardOutput;
    // The whole text under Exact, only its beginning under OneLineStartingWith, and ignored under
    // NotChecked.
    string standardError;
    ErrorText errorCheck;
    bool runs;  // shows its window, sweeps and saves
    // Standard output to a file, or to /dev/full where every write fails.
    bool fullOutput = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Taken from the same function the program's sources offer, so rows check that the text is
// delivered, not how it is worded.
const string Usage = AnswerCommandLine({"--help"}, CommandLineStyle::Posix).text;
// A countdown of 1 lets a row that runs end by itself; with 0 it would stay open until the wait
// gives up.
const string IniBefore = "[Setting]\nExitTime=1\n";

class CommandLineAppTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineAppTest, AnswersOrRunsAsTheTableSays) {
    const Case& c = GetParam();
    XServer server;
    XProbe probe(server.display());
    TestClient client(NIXER_TEST_CLIENT, server.display(), {"net:Home - Microsoft Internet Explorer"});
    TempDir dir;
    std::filesystem::copy_file(NIXER_EXECUTABLE, dir.file("Nixer"));
    WriteFileBytes(dir.file("Nixer.ini"), IniBefore);

    // DISPLAY is left out here and added below for two choices only, so None and FromOption start
    // without it.
    vector<string> environment{"PATH=/usr/bin:/bin", "HOME=" + dir.path(), "LANG=C.UTF-8"};
    // A sanitized build's Nixer judges its leaks by the same suppressions as the test.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        // An unset variable gives null and is skipped, since a string must not be built from null.
        if (const char* value = std::getenv(name)) environment.push_back(string(name) + "=" + value);
    }
    if (c.display == Display::FromEnvironment) environment.push_back("DISPLAY=" + server.display());
    if (c.display == Display::Unreachable) environment.push_back("DISPLAY=:999");
    vector<string> nixer{dir.file("Nixer")};
    // Placed before the row's own arguments; no DISPLAY is set for this choice, so the option
    // alone names the server.
    if (c.display == Display::FromOption) nixer.insert(nixer.end(), {"-display", server.display()});
    nixer.insert(nixer.end(), c.arguments.begin(), c.arguments.end());

    // Standard error to a file of its own, standard output to another.
    vector<string> argv{"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", dir.file("stderr")};
    // After the script, sh takes the next word as $0, here the stderr path, and the rest as "$@",
    // the program and its arguments. Because of exec the program replaces the shell, so a death by
    // signal is seen as one and not as a shell's exit code.
    argv.insert(argv.end(), nixer.begin(), nixer.end());
    std::optional<int> status;
    {
        ChildProcess process(argv, environment, c.fullOutput ? "/dev/full" : dir.file("stdout"));
        status = process.waitExit(DefaultWaitBound * 3);
    }
    // Fatal, because the lines below dereference the status.
    ASSERT_TRUE(status.has_value()) << "Nixer did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "Nixer ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), c.exitStatus);
    // With /dev/full no stdout file is made, so there is nothing to read back.
    if (!c.fullOutput) {
        EXPECT_EQ(ReadFileBytes(dir.file("stdout")), c.standardOutput);
    }
    const string error = ReadFileBytes(dir.file("stderr"));
    if (c.errorCheck == ErrorText::Exact) {
        EXPECT_EQ(error, c.standardError);
    }
    if (c.errorCheck == ErrorText::OneLineStartingWith) {
        EXPECT_TRUE(error.starts_with(c.standardError)) << error;
        // The first newline must also be the last byte: "a\n" has it at 1 and size 2, while
        // "a\nb\n" has it at 1 and size 4. Empty text fails ends_with first, so size() - 1 cannot
        // wrap.
        EXPECT_TRUE(error.ends_with('\n') && error.find('\n') == error.size() - 1)
            << "not one line: " << error;
    }

    const xcb_window_t browser = client.windows().front();
    if (c.runs) {
        // Polled, because the window belongs to another process and may vanish only after Nixer
        // has exited.
        EXPECT_TRUE(WaitUntil([&] { return !probe.windowExists(browser); })) << "the window was not swept";
        EXPECT_NE(ReadFileBytes(dir.file("Nixer.ini")), IniBefore) << "the settings were not saved";
    } else {
        EXPECT_TRUE(probe.windowExists(browser)) << "the window was swept";
        EXPECT_EQ(ReadFileBytes(dir.file("Nixer.ini")), IniBefore);
    }
}

// The name in each row becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineAppTest,
    ::testing::Values(
        Case{"Help", {"--help"}, Display::FromEnvironment, 0, Usage, "", ErrorText::Exact, false},
        Case{"ShortHelp", {"-h"}, Display::FromEnvironment, 0, Usage, "", ErrorText::Exact, false},
        Case{"HelpWithoutDisplay", {"-h"}, Display::None, 0, Usage, "", ErrorText::Exact, false},
        Case{"HelpAfterQtOption",
             {"-platform", "offscreen", "--help"},
             Display::FromEnvironment,
             0,
             Usage,
             "",
             ErrorText::Exact,
             false},
        Case{"Version",
             {"--version"},
             Display::FromEnvironment,
             0,
             "Nixer 1.20\n",
             "",
             ErrorText::Exact,
             false},
        Case{"VersionWithoutDisplay",
             {"--version"},
             Display::None,
             0,
             "Nixer 1.20\n",
             "",
             ErrorText::Exact,
             false},
        // An answer that cannot be written is an error, said on standard error.
        Case{"HelpToFullDevice",
             {"--help"},
             Display::FromEnvironment,
             1,
             "",
             WriteErrorMessage(std::strerror(ENOSPC)),
             ErrorText::Exact,
             false,
             true},
        Case{"VersionToFullDevice",
             {"--version"},
             Display::None,
             1,
             "",
             WriteErrorMessage(std::strerror(ENOSPC)),
             ErrorText::Exact,
             false,
             true},
        Case{"UnknownOption",
             {"--bogus"},
             Display::FromEnvironment,
             2,
             "",
             "nixer: unknown option '--bogus'; see 'nixer --help'\n",
             ErrorText::Exact,
             false},
        Case{"Argument",
             {"page.html"},
             Display::FromEnvironment,
             2,
             "",
             "nixer: unexpected argument 'page.html'; see 'nixer --help'\n",
             ErrorText::Exact,
             false},
        Case{"NoDisplay",
             {},
             Display::None,
             1,
             "",
             "nixer: cannot open the display: ",
             ErrorText::OneLineStartingWith,
             false},
        Case{"UnreachableDisplay",
             {},
             Display::Unreachable,
             1,
             "",
             "nixer: cannot open the display: ",
             ErrorText::OneLineStartingWith,
             false},
        // No argument, or Qt's own options only: Nixer runs as always.
        Case{"NoArgument", {}, Display::FromEnvironment, 0, "", "", ErrorText::NotChecked, true},
        Case{"QtPlatformOption",
             {"-platform", "xcb"},
             Display::FromEnvironment,
             0,
             "",
             "",
             ErrorText::NotChecked,
             true},
        Case{"QtDisplayOption", {}, Display::FromOption, 0, "", "", ErrorText::NotChecked, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return string(info.param.name); });

}  // namespace
}  // namespace nixer::test
