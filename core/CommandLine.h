#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ConsoleRequest.h"

namespace nixer {

// What the arguments ask of Nixer.
enum class StartRequest { Run, Help, Version, Console, Refused };

// Windows adds "/?" for help and names the program as its users know it.
enum class CommandLineStyle { Posix, Windows };

// An option of the toolkit under the front end, left to it: "-name" or "--name", its value in
// the next argument when `takesValue`. A name ending in '=' takes its value attached ("-style=x").
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};

struct StartAnswer {
    StartRequest request = StartRequest::Run;
    // The usage, the version line or the one-line refusal, ending in a newline; empty for Run.
    std::string text;
    // The process's exit status when Nixer does not run.
    int exitStatus = 0;
    // What the console form is to do, for Console.
    ConsoleRequest console;
};

// Decides from the arguments (the program's name not included), in order: the first that settles
// the matter wins. Toolkit options are passed over; no argument at all means Run. --list or
// --close (with --wait and -0) means Console, once every argument has been read.
StartAnswer AnswerCommandLine(const std::vector<std::string>& arguments, CommandLineStyle style,
                              std::span<const ToolkitOption> toolkitOptions = {});

// The longest --wait taken, in seconds.
inline constexpr int ConsoleWaitLimitSeconds = 86400;

// The one line said when no display can be opened, naming the reason.
std::string NoDisplayMessage(std::string_view reason);

// The one line said when the answer could not be written out, naming the reason.
std::string WriteErrorMessage(std::string_view reason);

}  // namespace nixer
