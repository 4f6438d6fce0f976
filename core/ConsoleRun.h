#pragma once

#include <string>
#include <string_view>

#include "Clock.h"
#include "ConsoleRequest.h"
#include "WindowSystem.h"

namespace nixer {

// The console's two streams: the records a script reads, and the messages for the person.
class ConsoleOutput {
public:
    ConsoleOutput() = default;
    virtual ~ConsoleOutput() = default;
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // Writes one record, its end included, to standard output; empty, or why it failed.
    virtual std::string write(std::string_view record) = 0;
    // Sends out what write() may have held back; empty, or why it failed.
    virtual std::string flush() = 0;
    // One line, without its newline, to standard error.
    virtual void say(std::string_view line) = 0;
};

// The exit statuses of a console run, as pgrep has its own.
namespace ConsoleStatus {
inline constexpr int Matched = 0;
inline constexpr int NoneMatched = 1;
inline constexpr int Usage = 2;
inline constexpr int Failed = 3;  // no window list, a request not delivered, or stdout not written
inline constexpr int StillOpen = 4;
}  // namespace ConsoleStatus

// The pause between two looks at the window list while --wait waits.
inline constexpr std::chrono::milliseconds ConsoleWaitPoll{100};

// One console run: lists the windows a sweep would ask to close, or sweeps them as the window's
// button does and, when asked, waits for them to go. Records go to stdout, messages to stderr;
// returns the process's exit status.
int RunConsole(const ConsoleRequest& request, WindowSystem& windows, ConsoleOutput& output, Clock& clock);

}  // namespace nixer
