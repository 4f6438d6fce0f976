#include "PosixFileStore.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "StaleTemporaries.h"

namespace nixer {

namespace {

// The same bound the kernel uses for symbolic links in one path lookup.
constexpr int LinkFollowLimit = 40;

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close succeeded; write errors may only show here.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links at the path itself (not in its directories) to the file they lead to,
// which may not exist yet. Gives the path unchanged when it is no link.
std::optional<std::string> FinalTarget(std::string path) {
    for (int hops = 0; hops <= LinkFollowLimit; ++hops) {
        std::vector<char> buffer(PATH_MAX);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT) return path;
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) >= buffer.size()) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : DirectoryOf(path) + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// The process's umask, read from the kernel's status file so that it is not changed; only
// where that file says nothing is it set and put back at once.
// Read with plain calls: a C++ file stream would first set up the C++ library's locales, which
// costs more than the whole save.
mode_t CurrentUmask() {
    FdCloser fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    std::string status = "\n";
    char chunk[4096];
    while (fd.get() >= 0) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        status.append(chunk, static_cast<std::size_t>(got));
    }
    constexpr std::string_view Key = "\nUmask:";
    if (const auto at = status.find(Key); at != std::string::npos)
        return static_cast<mode_t>(std::strtoul(status.c_str() + at + Key.size(), nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The system's words for why a replacement was refused.
Replacement Refused(int error) {
    return Replacement::Refused(std::strerror(error));
}

constexpr const char* NotARegularFile = "it is not a regular file";

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> PosixFileStore::read(const std::string& path) {
    // O_NONBLOCK so that a FIFO at the path cannot stall the program waiting for a writer.
    FdCloser fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(info.st_size) > ReadLimitBytes) return std::nullopt;

    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (count == 0) break;
        content.append(buffer, static_cast<std::size_t>(count));
        // The file may have grown since fstat.
        if (content.size() > static_cast<std::size_t>(ReadLimitBytes)) return std::nullopt;
    }
    return content;
}

std::optional<std::uint64_t> PosixFileStore::size(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool PosixFileStore::exists(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;
    // Only a clear "not there" counts as missing; anything else might hide a file.
    return errno != ENOENT && errno != ENOTDIR;
}

Replacement PosixFileStore::replace(const std::string& path, const std::string& content) {
    // A link stays a link: the file it leads to is the one replaced.
    const std::optional<std::string> resolved = FinalTarget(path);
    if (!resolved) return Refused(errno);
    const std::string& target = *resolved;

    struct stat old {};
    bool exists = false;
    if (::lstat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return Replacement::Refused(NotARegularFile);
        // Renaming needs only the directory's permission; the file's own must be honoured too,
        // so a read-only Nixer.ini stays as it is.
        FdCloser probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
        if (probe.get() < 0 || ::fstat(probe.get(), &old) != 0) return Refused(errno);
        if (!S_ISREG(old.st_mode)) return Replacement::Refused(NotARegularFile);
        exists = true;
    } else if (errno != ENOENT) {
        return Refused(errno);
    }

    const std::string directory = DirectoryOf(target);
    // A dot name with the file's own name in it, so a stray one is easy to recognise.
    const std::string prefix = "." + NameOf(target).substr(0, 200) + ".";
    // Writers in one directory take turns to clear away stray temporary files and to make and
    // lock their own, so no clean-up ever sees a live writer's file before it is locked. The
    // lock is on the directory itself, so there is no lock file to leave behind. Where the
    // directory cannot be locked, nothing is cleared away.
    FdCloser directoryFd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool directoryLocked = directoryFd.get() >= 0 && LockExclusively(directoryFd.get());
    if (directoryLocked) RemoveStaleTemporaries(directory, prefix);

    std::string pattern = directory + prefix + "XXXXXX";
    std::vector<char> temporaryName(pattern.begin(), pattern.end());
    temporaryName.push_back('\0');
    FdCloser temporary(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (temporary.get() < 0) return Refused(errno);

    auto fail = [&]() {
        const int error = errno;
        ::unlink(temporaryName.data());
        return Refused(error);
    };
    // Held until the rename, telling other writers this temporary file is in use.
    if (::flock(temporary.get(), LOCK_EX | LOCK_NB) != 0) return fail();
    // The rest of the write needs no turn: other writers now leave this file alone.
    if (directoryLocked) ::flock(directoryFd.get(), LOCK_UN);

    if (!WriteAll(temporary.get(), content)) return fail();
    if (exists) {
        // Keep the owner where the system allows it (only root may give a file away).
        struct stat made {};
        if (::fstat(temporary.get(), &made) == 0 &&
            (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
            if (::fchown(temporary.get(), old.st_uid, old.st_gid) != 0) {
                // Not fatal: the file becomes ours, as any rewrite by us would make it.
            }
        }
    }
    // mkostemp makes the file 0600; give it the old file's bits or those a new file would get.
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(temporary.get(), mode) != 0) return fail();
    if (::fsync(temporary.get()) != 0) return fail();
    // Renamed while still open and locked, so no other writer takes it for a stray.
    if (::rename(temporaryName.data(), target.c_str()) != 0) return fail();
    temporary.close();
    // The new content is in place once renamed; flushing the directory entry is best effort, as
    // reporting failure now would wrongly claim the old content was kept.
    if (directoryFd.get() >= 0) ::fsync(directoryFd.get());
    return true;
}

}  // namespace nixer
