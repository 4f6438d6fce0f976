/*
 * Writes records to standard output and messages to standard error, reporting output errors as
 * text, with an empty string for success.
 */
#include "PosixConsoleOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nixer {

PosixConsoleOutput::PosixConsoleOutput() {
    // Goes upwards so that each closed descriptor is the lowest free one when its turn comes.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free descriptor, which is this one.
            if (open("/dev/null", O_RDONLY | O_CLOEXEC) != fd) std::abort();
        }
    }
}

std::string PosixConsoleOutput::write(std::string_view record) {
    // Success may only mean the record is buffered; a later error then shows in flush().
    if (std::fwrite(record.data(), 1, record.size(), stdout) != record.size()) return std::strerror(errno);
    return {};
}

std::string PosixConsoleOutput::flush() {
    if (std::fflush(stdout) != 0) return std::strerror(errno);
    return {};
}

void PosixConsoleOutput::say(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace nixer
