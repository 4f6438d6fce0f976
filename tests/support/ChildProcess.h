#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nixer::test {

// A program the test started, in a process group of its own: when the object goes, the group is
// asked to end and then made to, so a failing test leaves nothing running behind.
class ChildProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Starts `argv` in the test's environment with DISPLAY set to `display` (unset when empty)
    // and `environment` added. With `captureOutput` its standard output is read through readLine().
    ChildProcess(const std::vector<std::string>& argv, const std::string& display, bool captureOutput,
                 const Environment& environment = {});
    // Starts `argv` with exactly `environment` ("NAME=value" each); its output goes to `logPath`
    // when given.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& logPath = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // The next line of output without its newline; nullopt at end of output or after `timeout`.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    void signal(int signalNumber);
    // The process is stopped by a signal, as the kernel reports it now.
    bool stopped() const;
    // Waits up to `timeout` for the program to end; its wait status, or nullopt while it runs.
    // Once it has ended, every later call gives the same status at once.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    bool waitForExit(std::chrono::milliseconds timeout) { return waitExit(timeout).has_value(); }
    bool running() { return !waitExit(std::chrono::milliseconds(0)).has_value(); }
    // Its exit code, or 128 plus the signal that ended it; -1 while it runs.
    int exitStatus();
    // Ends the group: politely first, then by force.
    void stop();
    // Ends the group by force at once.
    void kill();

private:
    void start(const std::vector<std::string>& argv, const std::vector<std::string>* environment,
               const std::string& display, const Environment& added, int output);

    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_buffer;
    bool m_reaped = false;
    std::optional<int> m_status;  // as waitpid reported it
};

}  // namespace nixer::test
