/*
 * Starts Xvfb with the write end of a pipe and reads back the display number it chose, so
 * display() is usable once the constructor returns. The destructor ends the process through stop.
 */
#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

#include "Wait.h"

namespace nixer::test {

XServer::XServer() {
    int fds[2];
    // The write end must survive exec; Xvfb writes the display number it chose there once ready.
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    m_process = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"},
        "", false);
    // With our copy of the write end closed, an Xvfb that dies early gives end of file and ends
    // the loop below before the deadline.
    close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + DefaultWaitBound;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{fds[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not report a display within the bound");
    m_display = ":" + number;
}

XServer::~XServer() {
    stop();
}

void XServer::stop() {
    if (m_process) m_process->kill();
}

}  // namespace nixer::test
