/*
 * Turns the program's arguments into one StartAnswer: a text to show with its exit status, a
 * console action, or the default answer when neither is asked for. AnswerCommandLine reads the
 * arguments once from left to right, and the first help, version or faulty argument ends the
 * reading with its answer. Rules about combinations wait until the loop is over, so the order of
 * options does not matter to them. The helpers write the usage and refusal texts, recognise the
 * toolkit's options and parse the seconds of --wait. Nothing here prints or exits; the caller gets
 * text and status and acts on them.
 */
#include "CommandLine.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "ConstDef.h"
#include "EscapedText.h"

namespace nixer {

namespace {

std::string_view ProgramName(CommandLineStyle style) {
    return style == CommandLineStyle::Windows ? "Nixer" : "nixer";
}

// The exit statuses listed here are a promise to scripts: 2 is the one Refusal returns, so a
// change there must be made in this text too.
std::string Usage(CommandLineStyle style) {
    const std::string name(ProgramName(style));
    std::string text =
        "Usage: " + name + " [OPTION]\n" + "       " + name + " --list|--close [--wait SECONDS] [-0]\n" +
        "Closes every window whose title contains \"" + std::string(ConstDef::WindowMatchText) +
        "\",\nthen ends by itself after the delay set in Nixer.ini.\n"
        "With --list or --close it shows no window and prints one line per window.\n\n";
    if (style == CommandLineStyle::Windows) {
        // Read in a message box, whose proportional font would break up aligned columns.
        text +=
            "-h, --help, /?: show this help and exit\n--version: show the version and exit\n"
            "--list: print the title of each window a sweep would ask to close\n"
            "--close: ask those windows to close, printing \"TITLE : Close.\" for each\n"
            "--wait SECONDS: with --close, wait at most SECONDS for them to go\n"
            "-0, --null: end each line with a NUL instead of a newline, unescaped\n";
    } else {
        text +=
            "  -h, --help          show this help and exit\n"
            "      --version       show the version and exit\n"
            "      --list          print the title of each window a sweep would ask to close\n"
            "      --close         ask those windows to close, printing \"TITLE : Close.\" for each\n"
            "      --wait SECONDS  with --close, wait at most SECONDS for them to go\n"
            "  -0, --null          end each line with a NUL instead of a newline, unescaped\n";
    }
    text +=
        "\nIn a line, \\\\, \\n, \\r, \\t, \\xHH and \\uHHHH stand for a backslash, a control\n"
        "character or a byte that is no UTF-8.\n\n"
        "Exit status: 0 a window matched, 1 none matched, 2 usage error, 3 the window list\n"
        "or a close request failed or the lines could not be written, 4 a window asked is\n"
        "still open after --wait.\n";
    if (style == CommandLineStyle::Posix)
        text += "\nQt's own options, such as -platform and -display, are accepted too.\n";
    return text;
}

// The argument as a refusal quotes it: cut, and marked as cut, when too long to show whole (a
// message box grows to fit a word it cannot break), and escaped, so it cannot split the line.
std::string Echoed(std::string_view argument) {
    return EchoedText(argument, ConstDef::EchoedArgumentCharacterLimit);
}

// `what` goes into the line as it is, so callers pass argument text through Echoed first.
StartAnswer Refusal(CommandLineStyle style, const std::string& what) {
    const std::string name(ProgramName(style));
    return {StartRequest::Refused,
            std::string(ConstDef::NoticePrefix) + what + "; see '" + name + " --help'\n",
            2,
            {}};
}

// The toolkit's option this argument starts, if any; the toolkit takes "--name" as "-name".
const ToolkitOption* FindToolkitOption(std::string_view argument, std::span<const ToolkitOption> options) {
    // A lone "-" is too short to name an option and ends up refused as an unexpected argument.
    if (argument.size() < 2 || argument[0] != '-') return nullptr;
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    for (const ToolkitOption& option : options) {
        // A listed name ending in '=' matches by prefix, because its value is part of the same
        // argument; other names must match whole, so a longer word that merely begins like one is
        // not taken for it.
        if (option.name.ends_with('=') ? name.starts_with(option.name) : name == option.name) return &option;
    }
    return nullptr;
}

// Seconds as --wait takes them: digits, with a fraction of any length after a point, rounded up to
// the millisecond (a wait is never shorter than asked); nullopt for anything else or more than the
// limit.
std::optional<std::chrono::milliseconds> WaitSeconds(std::string_view text) {
    // Without a point, find gives npos and substr then takes the whole text.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // An empty part passes `digits`, so the whole part is checked for emptiness by itself: ".5" is
    // refused here and "5." by the next line.
    if (whole.empty() || !digits(whole) || !digits(fraction)) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    long long ms = 0;
    for (const char c : whole) {
        ms = ms * 10 + (c - '0');
        // Checked after each digit, so the number never grows far past the limit and a very long
        // run of digits cannot overflow.
        if (ms > ConsoleWaitLimitSeconds) return std::nullopt;
    }
    ms *= 1000;
    // The first three decimals count 100, 10 and 1 ms: "1.25" gives 1000 + 200 + 50 = 1250.
    long long scale = 100;
    for (std::size_t i = 0; i < fraction.size() && i < 3; ++i) {
        ms += (fraction[i] - '0') * scale;
        scale /= 10;
    }
    // A digit other than zero beyond the third adds one millisecond: "0.0001" becomes 1 ms, while
    // "0.0010" stays at 1 ms.
    if (fraction.size() > 3 && fraction.find_first_not_of('0', 3) != std::string_view::npos) ++ms;
    // The loop above lets the limit itself through, so a fraction on top of it is caught only
    // here.
    if (ms > ConsoleWaitLimitSeconds * 1000LL) return std::nullopt;
    return std::chrono::milliseconds(ms);
}

}  // namespace

StartAnswer AnswerCommandLine(const std::vector<std::string>& arguments, CommandLineStyle style,
                              std::span<const ToolkitOption> toolkitOptions) {
    bool optionsEnded = false;
    bool list = false;
    bool close = false;
    bool nul = false;
    std::optional<std::chrono::milliseconds> wait;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded) {
            if (argument == "-h" || argument == "--help" ||
                (style == CommandLineStyle::Windows && argument == "/?")) {
                return {StartRequest::Help, Usage(style), 0, {}};
            }
            if (argument == "--version") {
                return {StartRequest::Version, "Nixer " NIXER_VERSION_TEXT "\n", 0, {}};
            }
            // Everything after "--" skips the option checks and is refused below, as the program
            // takes no plain arguments.
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "--list" || argument == "--close") {
                (argument == "--list" ? list : close) = true;
                continue;
            }
            if (argument == "-0" || argument == "--null") {
                nul = true;
                continue;
            }
            if (argument == "--wait" || argument.starts_with("--wait=")) {
                std::string_view value;
                if (argument == "--wait") {
                    // The next argument is the value whatever it looks like: "--wait --close" is
                    // refused for its value, not read as two options.
                    if (++i == arguments.size()) return Refusal(style, "option '--wait' needs a value");
                    value = arguments[i];
                } else {
                    value = std::string_view(argument).substr(7);
                }
                // A repeated --wait replaces the earlier one, though each value must be valid.
                wait = WaitSeconds(value);
                if (!wait) {
                    return Refusal(style, "'--wait' takes seconds from 0 to " +
                                              std::to_string(ConsoleWaitLimitSeconds) + ", not '" +
                                              Echoed(value) + "'");
                }
                continue;
            }
            // Looked up after the program's own options, which therefore win over a toolkit option
            // of the same name.
            if (const ToolkitOption* option = FindToolkitOption(argument, toolkitOptions)) {
                // Steps over the value unread, so that it is not refused as an unexpected
                // argument.
                if (option->takesValue && ++i == arguments.size()) {
                    return Refusal(style, "option '" + Echoed(argument) + "' needs a value");
                }
                continue;
            }
            if (argument.size() > 1 && argument[0] == '-')
                return Refusal(style, "unknown option '" + Echoed(argument) + "'");
        }
        return Refusal(style, "unexpected argument '" + Echoed(argument) + "'");
    }
    if (list && close) return Refusal(style, "'--list' and '--close' cannot be used together");
    // Tests whether a wait was given, not its length, so "--wait 0" needs --close as well.
    if (wait && !close) return Refusal(style, "'--wait' needs '--close'");
    if (nul && !list && !close) return Refusal(style, "'--null' needs '--list' or '--close'");
    if (!list && !close) return {};
    // `wait` stays empty when --wait was not given, which the console action can tell apart from a
    // wait of 0.
    return {StartRequest::Console, {}, 0, {list ? ConsoleAction::List : ConsoleAction::Close, nul, wait}};
}

std::string NoDisplayMessage(std::string_view reason) {
    return std::string(ConstDef::NoticePrefix) + "cannot open the display: " + std::string(reason) + "\n";
}

std::string WriteErrorMessage(std::string_view reason) {
    return std::string(ConstDef::NoticePrefix) + "write error: " + std::string(reason) + "\n";
}

}  // namespace nixer
