/*
 * Builds the Win32 window list, console output and clock as locals, which outlive the RunConsole
 * call they serve.
 */
#include "Win32ConsoleEntry.h"

#include "ConsoleRun.h"
#include "Win32ConsoleOutput.h"
#include "Win32WindowSystem.h"

namespace nixer {

int RunConsoleEntry(const ConsoleRequest& request) {
    Win32WindowSystem windows;
    Win32ConsoleOutput output;
    SteadyClock clock;
    return RunConsole(request, windows, output, clock);
}

}  // namespace nixer
