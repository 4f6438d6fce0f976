/*
 * Starts a program in a process group of its own, reads its output line by line, and ends it with
 * whatever it left in that group. Both constructors go through start(), which forks and execs. The
 * system hands out an exit status only once, so waitExit and kill keep it in m_status and set
 * m_reaped; signal and stopped use the pid only while that flag is unset.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace nixer::test {

namespace {

// The pointers borrow from `strings`, which must outlive them; the null at the end is where exec
// stops reading.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& display,
                           bool captureOutput, const Environment& environment) {
    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    start(argv, nullptr, display, environment, pipeFds[1]);
    if (captureOutput) {
        // If the parent kept its copy of the write end, read would never report the end of the
        // output.
        close(pipeFds[1]);
        m_output = pipeFds[0];
    }
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& logPath) {
    const int log = logPath.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                    : open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    start(argv, &environment, {}, {}, log);
    close(log);
}

void ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>* environment,
                         const std::string& display, const Environment& added, int output) {
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> env = environment ? Pointers(*environment) : std::vector<char*>{};
    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("cannot start " + argv.front());
    if (m_pid == 0) {
        // A group of its own lets stop() and kill() reach the program's own children through the
        // negative pid.
        setpgid(0, 0);
        if (environment) {
            const int in = open("/dev/null", O_RDONLY);
            dup2(in, STDIN_FILENO);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            execvpe(args[0], args.data(), env.data());
        } else {
            if (output >= 0) dup2(output, STDOUT_FILENO);
            if (display.empty()) {
                unsetenv("DISPLAY");
            } else {
                setenv("DISPLAY", display.c_str(), 1);
            }
            for (const auto& [name, value] : added) setenv(name.c_str(), value.c_str(), 1);
            execvp(args[0], args.data());
        }
        // Reached only when exec failed: the caller sees exit status 127, not an exception.
        _exit(127);
    }
    // Set here too, so the group exists before the parent ever signals it.
    setpgid(m_pid, m_pid);
}

ChildProcess::~ChildProcess() {
    stop();
    if (m_output >= 0) close(m_output);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer is searched before the clock, so a line already received is returned even
        // with no time left. Text after the last newline is held back until its own newline
        // arrives.
        const auto newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (m_output < 0 || left.count() <= 0) return std::nullopt;
        pollfd fd{m_output, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the deadline decides.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[65536];
        const ssize_t got = read(m_output, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::signal(int signalNumber) {
    if (!m_reaped) ::kill(m_pid, signalNumber);
}

bool ChildProcess::stopped() const {
    if (m_reaped) return false;
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command name, which is in parentheses and may hold anything.
    const auto close = line.rfind(')');
    // For "12 (a) b) T 1" the last ")" is the one after b, and the character two places on is the
    // state, T.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_reaped) {
        int status = 0;
        // Tried before the deadline is looked at, so a timeout of 0 still collects a child that
        // has ended.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_reaped = true;
            m_status = status;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polling interval, not a wait for luck
    }
    return m_status;
}

int ChildProcess::exitStatus() {
    const std::optional<int> status = waitExit(std::chrono::milliseconds(0));
    if (!status) return -1;
    // A child ended by a signal gives 128 plus the signal's number, as a shell does: SIGKILL, 9,
    // gives 137.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

void ChildProcess::stop() {
    if (m_pid <= 0) return;
    if (!m_reaped) {
        ::kill(-m_pid, SIGTERM);
        // A stopped child must be resumed to end.
        ::kill(-m_pid, SIGCONT);
        if (waitExit(std::chrono::seconds(5))) {
            // What the program left behind in its group ends with it.
            ::kill(-m_pid, SIGKILL);
            return;
        }
    }
    // Comes here when the child was reaped earlier, or outlived the 5 s after SIGTERM.
    kill();
}

void ChildProcess::kill() {
    if (m_pid <= 0) return;
    ::kill(-m_pid, SIGKILL);
    ::kill(-m_pid, SIGCONT);
    if (m_reaped) return;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_reaped = true;
    m_status = status;
}

}  // namespace nixer::test
