#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace nixer::test {

// A program the tests start in a process group of its own, and end with everything it started.
class SpawnedProcess {
public:
    // `environment` replaces the test's own; output goes to `logPath` when given.
    SpawnedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& logPath = {});
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // How the program ended, as waitpid reports it; -1 while it runs or once stopped by force.
    int exitStatus() const { return m_exitStatus; }
    // Waits, at most `limit`, for the program to end by itself.
    bool waitForExit(std::chrono::milliseconds limit);
    // Ends the group: politely first, then by force.
    void stop();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_exitStatus = -1;
};

}  // namespace nixer::test
