#include "CommandLine.h"

#include "ConstDef.h"
#include "Utf8Text.h"

namespace nixer {

namespace {

std::string_view ProgramName(CommandLineStyle style) {
    return style == CommandLineStyle::Windows ? "Nixer" : "nixer";
}

std::string Usage(CommandLineStyle style) {
    const std::string name(ProgramName(style));
    std::string text = "Usage: " + name + " [OPTION]\n" + "Closes every window whose title contains \"" +
                       std::string(ConstDef::WindowMatchText) +
                       "\",\nthen ends by itself after the delay set in Nixer.ini.\n\n";
    if (style == CommandLineStyle::Windows) {
        // Read in a message box, whose proportional font would break up aligned columns.
        text += "-h, --help, /?: show this help and exit\n--version: show the version and exit\n";
    } else {
        text +=
            "  -h, --help     show this help and exit\n"
            "      --version  show the version and exit\n\n"
            "Qt's own options, such as -platform and -display, are accepted too.\n";
    }
    return text;
}

// The argument as a refusal quotes it: cut, and marked as cut, when too long to show whole.
std::string Echoed(std::string_view argument) {
    const std::string_view kept = Utf8Prefix(argument, ConstDef::EchoedArgumentCharacterLimit);
    if (kept.size() == argument.size()) return std::string(argument);
    return std::string(kept) + std::string(ConstDef::EchoCutMark);
}

StartAnswer Refusal(CommandLineStyle style, const std::string& what) {
    const std::string name(ProgramName(style));
    return {StartRequest::Refused, name + ": " + what + "; see '" + name + " --help'\n", 2};
}

// The toolkit's option this argument starts, if any; the toolkit takes "--name" as "-name".
const ToolkitOption* FindToolkitOption(std::string_view argument, std::span<const ToolkitOption> options) {
    if (argument.size() < 2 || argument[0] != '-') return nullptr;
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    for (const ToolkitOption& option : options) {
        if (option.name.ends_with('=') ? name.starts_with(option.name) : name == option.name) return &option;
    }
    return nullptr;
}

}  // namespace

StartAnswer AnswerCommandLine(const std::vector<std::string>& arguments, CommandLineStyle style,
                              std::span<const ToolkitOption> toolkitOptions) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded) {
            if (argument == "-h" || argument == "--help" ||
                (style == CommandLineStyle::Windows && argument == "/?")) {
                return {StartRequest::Help, Usage(style), 0};
            }
            if (argument == "--version") {
                return {StartRequest::Version, "Nixer " NIXER_VERSION_TEXT "\n", 0};
            }
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (const ToolkitOption* option = FindToolkitOption(argument, toolkitOptions)) {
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
    return {};
}

std::string NoDisplayMessage(std::string_view reason) {
    return "nixer: cannot open the display: " + std::string(reason) + "\n";
}

std::string WriteErrorMessage(std::string_view reason) {
    return "nixer: write error: " + std::string(reason) + "\n";
}

}  // namespace nixer
