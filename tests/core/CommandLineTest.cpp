/*
 * Checks AnswerCommandLine, which turns the arguments into a request, a text to show, an exit
 * status and, for the console form, what to do there. One table covers plain runs, help, version
 * and refusals, and a second covers the accepted forms of --list and --close. Both pass the same
 * short list of toolkit options, as a front end would. The style decides the help text, whether /?
 * is known and how the program is spelled in the pointer to the help. The last tests cover a front
 * end without toolkit options and the message for a display that cannot be opened.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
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

// Compared with the answer character by character, so a change to the help, spaces included, must
// be made here too. Doubled backslashes are C++ escapes: the four in a row print as two, the form
// a backslash takes in a line.
constexpr std::string_view PosixUsage =
    "Usage: nixer [OPTION]\n"
    "       nixer --list|--close [--wait SECONDS] [-0]\n"
    "Closes every window whose title contains \"Microsoft Internet Explorer\",\n"
    "then ends by itself after the delay set in Nixer.ini.\n"
    "With --list or --close it shows no window and prints one line per window.\n"
    "\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "      --list          print the title of each window a sweep would ask to close\n"
    "      --close         ask those windows to close, printing \"TITLE : Close.\" for each\n"
    "      --wait SECONDS  with --close, wait at most SECONDS for them to go\n"
    "  -0, --null          end each line with a NUL instead of a newline, unescaped\n"
    "\n"
    "In a line, \\\\, \\n, \\r, \\t, \\xHH and \\uHHHH stand for a backslash, a control\n"
    "character or a byte that is no UTF-8.\n"
    "\n"
    "Exit status: 0 a window matched, 1 none matched, 2 usage error, 3 the window list\n"
    "or a close request failed or the lines could not be written, 4 a window asked is\n"
    "still open after --wait.\n"
    "\n"
    "Qt's own options, such as -platform and -display, are accepted too.\n";

// The same content with other wording rules: "Nixer" with a capital, /? among the help options, no
// columns aligned with spaces and no paragraph on toolkit options. A change to one text usually
// needs its twin in the other.
constexpr std::string_view WindowsUsage =
    "Usage: Nixer [OPTION]\n"
    "       Nixer --list|--close [--wait SECONDS] [-0]\n"
    "Closes every window whose title contains \"Microsoft Internet Explorer\",\n"
    "then ends by itself after the delay set in Nixer.ini.\n"
    "With --list or --close it shows no window and prints one line per window.\n"
    "\n"
    "-h, --help, /?: show this help and exit\n"
    "--version: show the version and exit\n"
    "--list: print the title of each window a sweep would ask to close\n"
    "--close: ask those windows to close, printing \"TITLE : Close.\" for each\n"
    "--wait SECONDS: with --close, wait at most SECONDS for them to go\n"
    "-0, --null: end each line with a NUL instead of a newline, unescaped\n"
    "\n"
    "In a line, \\\\, \\n, \\r, \\t, \\xHH and \\uHHHH stand for a backslash, a control\n"
    "character or a byte that is no UTF-8.\n"
    "\n"
    "Exit status: 0 a window matched, 1 none matched, 2 usage error, 3 the window list\n"
    "or a close request failed or the lines could not be written, 4 a window asked is\n"
    "still open after --wait.\n";

// Arguments at and past the most a refusal repeats, in bytes of one and of three per character.
const std::string Forty(40, 'x');
// The last letter differs from the rest, so it would be noticed if the cut came one character
// late.
const std::string FortyOne = Forty + "y";
const std::string Huge(30000, 'W');
// Repeats a text of several bytes, which std::string(count, char) cannot do. Zero or fewer times
// gives an empty string.
std::string Repeated(std::string_view text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}
// 40 characters but 120 bytes. It must be repeated whole, which shows that the limit counts
// characters and not bytes.
const std::string FortyKana = Repeated("ペ", 40);
const std::string FortyOneKana = FortyKana + "ジ";

// Case::text is only a view, so a refusal that is put together at run time needs a named string
// that lives as long as the tests. A temporary written in the table would be gone before it is
// compared.
const std::string FortyAccepted = "nixer: unexpected argument '" + Forty + "'; see 'nixer --help'\n";
// The first 40 characters are kept and the dots come on top, so the quoted part is 43 long.
const std::string FortyOneCut = "nixer: unexpected argument '" + Forty + "...'; see 'nixer --help'\n";
// The message begins with a small "nixer:" in both styles; only the pointer to the help takes the
// capital on Windows.
const std::string HugeCut =
    "nixer: unexpected argument '" + std::string(40, 'W') + "...'; see 'Nixer --help'\n";
const std::string KanaAccepted = "nixer: unexpected argument '" + FortyKana + "'; see 'Nixer --help'\n";
const std::string KanaCut = "nixer: unexpected argument '" + FortyKana + "...'; see 'Nixer --help'\n";
// The argument is 41 line feeds. It is cut to 40 first and escaped afterwards, giving 80 printed
// characters. Escaping first would leave room for only 20 of them and could split an escape at the
// cut.
const std::string ManyLineFeedsCut =
    "nixer: unexpected argument '" + Repeated("\\n", 40) + "...'; see 'nixer --help'\n";
// The two dashes count towards the 40, so 38 letters remain.
const std::string OptionCut =
    "nixer: unknown option '--" + std::string(38, 'W') + "...'; see 'nixer --help'\n";

// One row: the arguments without the program's name, the style, and the three parts of the answer
// that are compared.
struct Case {
    std::vector<std::string> arguments;
    Style style;
    StartRequest request;
    // A view, so what it points to must outlive the table: a literal or one of the constants
    // above.
    std::string_view text;
    // 2 for each refusal and 0 for the rest.
    int exitStatus;
};

// Prints the row in a failure message, starting with the style, since the same arguments can have
// different answers in the two styles.
void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.style == Style::Windows ? "Windows:" : "Posix:");
    // A long argument by its start and length, so a failure stays readable.
    for (const std::string& argument : c.arguments) {
        // Up to 60 bytes are shown whole. The 30000-byte argument is shown as its first 20 bytes
        // and its size.
        if (argument.size() <= 60)
            *os << " [" << argument << "]";
        else
            *os << " [" << argument.substr(0, 20) << "... " << argument.size() << " bytes]";
    }
}

// Serves two tables, the general one and the one of console misuse, so a row in either is checked
// in the same way.
class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, AnswersAsTheTableSays) {
    const Case& c = GetParam();
    // In Toolkit the flag tells whether an option takes the next argument as its value, as
    // "platform" does and "reverse" does not. A name ending in "=" takes its value attached, so
    // "-style=fusion" passes while "-style" alone is unknown.
    const StartAnswer answer = AnswerCommandLine(c.arguments, c.style, Toolkit);
    EXPECT_EQ(answer.request, c.request);
    EXPECT_EQ(answer.text, c.text);
    EXPECT_EQ(answer.exitStatus, c.exitStatus);
}

// The arguments are read from left to right and the first that settles the matter ends the
// reading, so "--version --help" gives the version and "--bogus --help" a refusal. A toolkit
// option takes its value before that is looked at, which is why "-display --help" runs the
// program. Toolkit names pass with one dash or two, but must match whole: "-reversed" is refused.
// "/?" is help on Windows and a stray argument elsewhere.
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
             "nixer: unknown option '--Version'; see 'Nixer --help'\n",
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
             "nixer: unexpected argument '/help'; see 'Nixer --help'\n",
             2},
        // Repeated as a line of --list writes it: a backslash doubled, so none can start an escape.
        Case{{"-reverse", "C:\\a b\\x.txt"},
             Style::Windows,
             StartRequest::Refused,
             "nixer: unexpected argument 'C:\\\\a b\\\\x.txt'; see 'Nixer --help'\n",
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
        Case{{"--" + Huge}, Style::Posix, StartRequest::Refused, OptionCut, 2},
        // What is repeated cannot split the line or reach the terminal as a control: escaped as
        // a title in a line is, after the cut.
        Case{{"a\nb\r\x1b[2J"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument 'a\\nb\\r\\x1B[2J'; see 'nixer --help'\n",
             2},
        Case{{"-\xe2\x80\xa8\xff"},
             Style::Windows,
             StartRequest::Refused,
             "nixer: unknown option '-\\u2028\\xFF'; see 'Nixer --help'\n",
             2},
        Case{{std::string(41, '\n')}, Style::Posix, StartRequest::Refused, ManyLineFeedsCut, 2}));

// A row for arguments that are accepted as the console form. Text and exit status are the same for
// all of these and so have no field.
struct ConsoleCase {
    std::vector<std::string> arguments;
    Style style;
    // The action, whether lines end in a NUL, and the wait. An empty wait means that none was
    // asked for, which is not the same as a wait of 0.
    ConsoleRequest request;
};

// Shows the arguments alone; unlike in the other table they are all short enough to print whole.
void PrintTo(const ConsoleCase& c, std::ostream* os) {
    for (const std::string& argument : c.arguments) *os << " [" << argument << "]";
}

class ConsoleCommandLineTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleCommandLineTest, AsksForTheConsoleForm) {
    const ConsoleCase& c = GetParam();
    const StartAnswer answer = AnswerCommandLine(c.arguments, c.style, Toolkit);
    // The text is added to the message because, if the arguments were refused, it says why.
    EXPECT_EQ(answer.request, StartRequest::Console) << answer.text;
    EXPECT_EQ(answer.text, "");
    EXPECT_EQ(answer.exitStatus, 0);
    // Compares the whole request, so a wrong action, line ending or wait each fails the row.
    EXPECT_EQ(answer.console, c.request);
}

using std::chrono::milliseconds;
// Short names for the table below, where the action comes first in each expected request.
constexpr auto List = ConsoleAction::List;
constexpr auto Close = ConsoleAction::Close;

// Options may come in any order, and the wait either as the next argument or after "=". Seconds
// become whole milliseconds: "0.25" is 250, and "1.2341" is 1234.1 and goes up to 1235. Trailing
// zeros add nothing, so "1.2340000" stays 1234 and "86400.0000" is still within the limit of 86400
// seconds. The smallest real excess is over it: "86400.0001" is among the refusals that follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleCommandLineTest,
    ::testing::Values(
        ConsoleCase{{"--list"}, Style::Posix, {List, false, std::nullopt}},
        ConsoleCase{{"--list"}, Style::Windows, {List, false, std::nullopt}},
        ConsoleCase{{"-0", "--list"}, Style::Posix, {List, true, std::nullopt}},
        ConsoleCase{{"--list", "--null"}, Style::Windows, {List, true, std::nullopt}},
        ConsoleCase{{"--close"}, Style::Posix, {Close, false, std::nullopt}},
        ConsoleCase{{"--close", "--wait", "5"}, Style::Posix, {Close, false, milliseconds(5000)}},
        ConsoleCase{{"--wait=0.25", "--close", "-0"}, Style::Windows, {Close, true, milliseconds(250)}},
        ConsoleCase{{"--close", "--wait", "0"}, Style::Posix, {Close, false, milliseconds(0)}},
        ConsoleCase{{"--close", "--wait", "86400"}, Style::Posix, {Close, false, milliseconds(86400000)}},
        // A finer fraction is rounded up, so the wait is never shorter than asked.
        ConsoleCase{{"--close", "--wait", "1.2341"}, Style::Posix, {Close, false, milliseconds(1235)}},
        ConsoleCase{{"--close", "--wait", "1.2340000"}, Style::Posix, {Close, false, milliseconds(1234)}},
        ConsoleCase{
            {"--close", "--wait", "86400.0000"}, Style::Posix, {Close, false, milliseconds(86400000)}},
        // The toolkit's options still pass, and repeating an option changes nothing.
        ConsoleCase{{"-display", ":5", "--list", "--list"}, Style::Posix, {List, false, std::nullopt}}));

// Every misuse of the console options is a usage error, named.
INSTANTIATE_TEST_SUITE_P(
    ConsoleRefusals, CommandLineTest,
    ::testing::Values(
        Case{{"--list", "--close"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--list' and '--close' cannot be used together; see 'nixer --help'\n",
             2},
        Case{{"--list", "--wait", "3"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--wait' needs '--close'; see 'nixer --help'\n",
             2},
        Case{{"-0"},
             Style::Windows,
             StartRequest::Refused,
             "nixer: '--null' needs '--list' or '--close'; see 'Nixer --help'\n",
             2},
        Case{{"--close", "--wait"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: option '--wait' needs a value; see 'nixer --help'\n",
             2},
        Case{{"--close", "--wait", "-1"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--wait' takes seconds from 0 to 86400, not '-1'; see 'nixer --help'\n",
             2},
        Case{{"--close", "--wait=86400.0001"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--wait' takes seconds from 0 to 86400, not '86400.0001'; see 'nixer --help'\n",
             2},
        Case{{"--close", "--wait=86400.001"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--wait' takes seconds from 0 to 86400, not '86400.001'; see 'nixer --help'\n",
             2},
        Case{{"--close", "--wait", "5s"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--wait' takes seconds from 0 to 86400, not '5s'; see 'nixer --help'\n",
             2},
        Case{{"--close", "--wait", "1."},
             Style::Posix,
             StartRequest::Refused,
             "nixer: '--wait' takes seconds from 0 to 86400, not '1.'; see 'nixer --help'\n",
             2},
        Case{
            {"--close", "--wait", "99999999999999999999"},
            Style::Posix,
            StartRequest::Refused,
            "nixer: '--wait' takes seconds from 0 to 86400, not '99999999999999999999'; see 'nixer --help'\n",
            2},
        Case{{"--close", "--list", "--help"}, Style::Posix, StartRequest::Help, PosixUsage, 0},
        Case{{"--list", "stray"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument 'stray'; see 'nixer --help'\n",
             2},
        Case{{"--", "--list"},
             Style::Posix,
             StartRequest::Refused,
             "nixer: unexpected argument '--list'; see 'nixer --help'\n",
             2}));

// Leaves out the toolkit list, so "-platform" is an unknown option like any other. It is refused
// at once and "xcb" after it is not reached.
TEST(CommandLineTest, TheWindowsFrontEndHasNoToolkitOptions) {
    const StartAnswer answer = AnswerCommandLine({"-platform", "xcb"}, Style::Windows);
    EXPECT_EQ(answer.request, StartRequest::Refused);
    EXPECT_EQ(answer.text, "nixer: unknown option '-platform'; see 'Nixer --help'\n");
}

// The caller passes only the reason. The prefix and the closing line feed are added here, so a
// reason that ended in a line feed of its own would leave an empty line.
TEST(NoDisplayMessageTest, NamesTheReason) {
    EXPECT_EQ(NoDisplayMessage("could not connect to display :7"),
              "nixer: cannot open the display: could not connect to display :7\n");
}

}  // namespace
}  // namespace nixer
