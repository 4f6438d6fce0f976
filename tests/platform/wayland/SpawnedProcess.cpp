/*
 * Runs a program in its own process group and ends that whole group in stop, which the destructor
 * also calls. Exit is noticed only by polling: running reaps the child without blocking and
 * records its status, and waitForExit repeats that call until the limit.
 */
#include "SpawnedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "Wait.h"

namespace nixer::test {

namespace {

// The pointers borrow from the strings, which must outlive them; exec needs the closing null.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment, const std::string& logPath) {
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> env = Pointers(environment);
    const int log = logPath.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                    : open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        // The copies made by dup2 survive exec, while the close-on-exec original does not.
        dup2(log, 1);
        dup2(log, 2);
        execvpe(args[0], args.data(), env.data());
        _exit(127);
    }
    close(log);
    if (m_pid < 0) throw std::runtime_error("cannot start " + argv.front());
    // Set here too, so the group exists before the parent ever signals it.
    setpgid(m_pid, m_pid);
}

SpawnedProcess::~SpawnedProcess() {
    stop();
}

bool SpawnedProcess::running() {
    if (m_reaped) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        // Death by a signal is stored the way shells do it: SIGKILL, 9, gives 137.
        m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !m_reaped;
}

bool SpawnedProcess::waitForExit(std::chrono::milliseconds limit) {
    return WaitUntil([this] { return !running(); }, limit);
}

void SpawnedProcess::stop() {
    if (m_pid <= 0) return;
    // Children the program left behind in its group end with it.
    kill(-m_pid, SIGTERM);
    if (!waitForExit(std::chrono::seconds(5))) {
        kill(-m_pid, SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
    // Reaches group members that outlived the program itself, such as a child ignoring SIGTERM.
    kill(-m_pid, SIGKILL);
    m_pid = -1;
}

}  // namespace nixer::test
