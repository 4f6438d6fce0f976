#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"

namespace nixer {
namespace {

using Style = CommandLineStyle;

// A toolkit's options as a front end would pass them over.
constexpr std::array<ToolkitOption, 4> Toolkit{{
    {"platform", true},
    {"display", true},
    {"reverse", false},
    {"style=", false},
}};

constexpr std::string_view PosixUsage =
    "Usage: nixer [OPTION]\n"
    "Closes every window whose title contains \"Microsoft Internet Explorer\",\n"
    "then ends by itself after the delay set in Nixer.ini.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform and -display, are accepted too.\n";

constexpr std::string_view WindowsUsage =
    "Usage: Nixer [OPTION]\n"
    "Closes every window whose title contains \"Microsoft Internet Explorer\",\n"
    "then ends by itself after the delay set in Nixer.ini.\n"
    "\n"
    "-h, --help, /?: show this help and exit\n"
    "--version: show the version and exit\n";

// Arguments at and past the most a refusal repeats, in bytes of one and of three per character.
const std::string Forty(40, 'x');
const std::string FortyOne = Forty + "y";
const std::string Huge(30000, 'W');
std::string Repeated(std::string_view text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}
const std::string FortyKana = Repeated("ペ", 40);
const std::string FortyOneKana = FortyKana + "ジ";

const std::string FortyAccepted = "nixer: unexpected argument '" + Forty + "'; see 'nixer --help'\n";
const std::string FortyOneCut = "nixer: unexpected argument '" + Forty + "...'; see 'nixer --help'\n";
const std::string HugeCut =
    "Nixer: unexpected argument '" + std::string(40, 'W') + "...'; see 'Nixer --help'\n";
const std::string KanaAccepted = "Nixer: unexpected argument '" + FortyKana + "'; see 'Nixer --help'\n";
const std::string KanaCut = "Nixer: unexpected argument '" + FortyKana + "...'; see 'Nixer --help'\n";
const std::string OptionCut =
    "nixer: unknown option '--" + std::string(38, 'W') + "...'; see 'nixer --help'\n";

struct Case {
    std::vector<std::string> arguments;
    Style style;
    StartRequest request;
    std::string_view text;
    int exitStatus;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.style == Style::Windows ? "Windows:" : "Posix:");
    // A long argument by its start and length, so a failure stays readable.
    for (const std::string& argument : c.arguments) {
        if (argument.size() <= 60)
            *os << " [" << argument << "]";
        else
            *os << " [" << argument.substr(0, 20) << "... " << argument.size() << " bytes]";
    }
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, AnswersAsTheTableSays) {
    const Case& c = GetParam();
    const StartAnswer answer = AnswerCommandLine(c.arguments, c.style, Toolkit);
    EXPECT_EQ(answer.request, c.request);
    EXPECT_EQ(answer.text, c.text);
    EXPECT_EQ(answer.exitStatus, c.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        // Nothing, or only the toolkit's options: Nixer runs as always.
        Case{{}, Style::Posix, StartRequest::Run, "", 0}, Case{{}, Style::Windows, StartRequest::Run, "", 0},
        Case{{"-platform", "offscreen"}, Style::Posix, StartRequest::Run, "", 0},
        Case{{"--platform", "xcb", "-display", ":5", "-reverse", "-style=fusion"},
             Style::Posix,
             StartRequest::Run,
             "",
             0},
        Case{{"--"}, Style::Posix, StartRequest::Run, "", 0},
        // Help and version, on both.
        Case{{"-h"}, Style::Posix, StartRequest::Help, PosixUsage, 0},
        Case{{"--help"}, Style::Posix, StartRequest::Help, PosixUsage, 0},
        Case{{"--help"}, Style::Windows, StartRequest::Help, WindowsUsage, 0},
        Case{{"-h"}, Style::Windows, StartRequest::Help, WindowsUsage, 0},
        Case{{"/?"}, Style::Windows, StartRequest::Help, WindowsUsage, 0},
        Case{{"--version"}, Style::Posix, StartRequest::Version, "Nixer 1.20\n", 0},
        Case{{"--version"}, Style::Windows, StartRequest::Version, "Nixer 1.20\n", 0},
        // The first argument that settles it wins.
        Case{{"--version", "--help"}, Style::Posix, StartRequest::Version, "Nixer 1.20\n", 0},
        Case{{"-platform", "xcb", "--help", "extra"}, Style::Posix, StartRequest::Help, PosixUsage, 0},
        Case{{"--bogus", "--help"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unknown option '--bogus'; see 'nixer --help'\n",
             2},
        // Anything else is refused, named, with a pointer to the help.
        Case{{"-v"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unknown option '-v'; see 'nixer --help'\n",
             2},
        Case{{"-help"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unknown option '-help'; see 'nixer --help'\n",
             2},
        Case{{"--Version"},
             Style::Windows,
             StartRequest::Refused,
             "Nixer: unknown option '--Version'; see 'Nixer --help'\n",
             2},
        Case{{"file.txt"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument 'file.txt'; see 'nixer --help'\n",
             2},
        Case{{"-"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument '-'; see 'nixer --help'\n",
             2},
        Case{{""},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument ''; see 'nixer --help'\n",
             2},
        Case{{"/?"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument '/?'; see 'nixer --help'\n",
             2},
        Case{{"/help"},
             Style::Windows,
             StartRequest::Refused,
             "Nixer: unexpected argument '/help'; see 'Nixer --help'\n",
             2},
        Case{{"-reverse", "C:\\a b\\x.txt"},
             Style::Windows,
             StartRequest::Refused,
             "Nixer: unexpected argument 'C:\\a b\\x.txt'; see 'Nixer --help'\n",
             2},
        // After "--" nothing is an option.
        Case{{"--", "--help"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument '--help'; see 'nixer --help'\n",
             2},
        // A toolkit option's value is its own, even when it looks like an option of Nixer's.
        Case{{"-display", "--help"}, Style::Posix, StartRequest::Run, "", 0},
        Case{{"-platform"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: option '-platform' needs a value; see 'nixer --help'\n",
             2},
        // An attached value only where the toolkit takes one that way.
        Case{{"-style"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unknown option '-style'; see 'nixer --help'\n",
             2},
        Case{{"-platform=xcb"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unknown option '-platform=xcb'; see 'nixer --help'\n",
             2},
        Case{{"-reversed"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unknown option '-reversed'; see 'nixer --help'\n",
             2},
        // What is repeated of an argument is cut to a length any message box can show, whole
        // characters only, and marked as cut.
        Case{{Forty}, Style::Posix, StartRequest::Refused, FortyAccepted, 2},
        Case{{FortyOne}, Style::Posix, StartRequest::Refused, FortyOneCut, 2},
        Case{{Huge}, Style::Windows, StartRequest::Refused, HugeCut, 2},
        Case{{FortyKana}, Style::Windows, StartRequest::Refused, KanaAccepted, 2},
        Case{{FortyOneKana}, Style::Windows, StartRequest::Refused, KanaCut, 2},
        Case{{"--" + Huge}, Style::Posix, StartRequest::Refused, OptionCut, 2}));

TEST(CommandLineTest, TheWindowsFrontEndHasNoToolkitOptions) {
    const StartAnswer answer = AnswerCommandLine({"-platform", "xcb"}, Style::Windows);
    EXPECT_EQ(answer.request, StartRequest::Refused);
    EXPECT_EQ(answer.text, "Nixer: unknown option '-platform'; see 'Nixer --help'\n");
}

TEST(NoDisplayMessageTest, NamesTheReason) {
    EXPECT_EQ(NoDisplayMessage("could not connect to display :7"),
              "nixer: cannot open the display: could not connect to display :7\n");
}

}  // namespace
}  // namespace nixer
