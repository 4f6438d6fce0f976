#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace nixer::test {

// A program the tests start in a process group of its own, and end with everything it started.
class ChildProcess {
public:
    // `environment` replaces the test's own; output goes to `logPath` when given.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& logPath = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // Waits, at most `limit`, for the program to end by itself.
    bool waitForExit(std::chrono::milliseconds limit);
    // Ends the group: politely first, then by force.
    void stop();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// Polls `condition` until it holds or `limit` passes; the answer is the condition's last value.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        struct timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace nixer::test
