#pragma once

#include <span>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "NixerRun.h"

namespace nixer {

// What an entry point does for a start that no other can: the toolkit, the adapters, the windows,
// and the console form's output.
class StartHost {
public:
    StartHost() = default;
    virtual ~StartHost() = default;
    StartHost(const StartHost&) = delete;
    StartHost& operator=(const StartHost&) = delete;

    // Gives help, the version or a refusal where its reader sees it; returns the exit status,
    // which is the answer's own unless the answer could not be given.
    virtual int giveAnswer(const StartAnswer& answer) = 0;
    // Runs the console form: no window, no settings; returns the exit status.
    virtual int runConsole(const ConsoleRequest& request) = 0;
    // Starts the toolkit and returns the outside systems a run works with; the host keeps them.
    virtual RunAdapters openDesktop() = 0;
    // Shows the windows over the run and runs them until the program is to end; returns the
    // status their loop ended with.
    virtual int showWindows(NixerRun& run) = 0;
};

// One start of Nixer, from its arguments (the program's name not included) to its exit status:
// the command line answered before any display is opened, the console form run without a window,
// or else one run owning everything the windows show.
int StartNixer(const std::vector<std::string>& arguments, CommandLineStyle style,
               std::span<const ToolkitOption> toolkitOptions, StartHost& host);

}  // namespace nixer
