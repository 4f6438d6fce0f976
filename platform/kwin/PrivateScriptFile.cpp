/*
 * Keeps script files in a directory only this user can enter, and uses file locks to tell a
 * running Nixer's file from one left behind. create() and adoptLeftovers() both return objects
 * that own an open, locked descriptor, and the destructor removes the file. The kernel drops the
 * lock when the process ends, however it ends, while the file itself stays. A name can be removed
 * between opening and locking, so both methods compare the file with its name once they hold the
 * lock.
 */
#include "PrivateScriptFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nixer {

namespace {

constexpr std::string_view Suffix = ".js";

// A directory of this user's own that no one else may enter, not reached through a link.
bool PrivateDirectory(const std::string& path, std::string& whyNot) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        whyNot = path + ": " + std::strerror(errno);
        return false;
    }
    // The mask 077 covers group and others: mode 0700 leaves 0 and passes, 0750 leaves 050 and is
    // refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        whyNot = path + " is not a private directory of this user";
        return false;
    }
    return true;
}

bool SameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    // Device and inode together identify a file. A name that is gone, or is now a link, does not
    // match.
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, or the loop could go round forever.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string PrivateScriptFile::privateDirectory(const std::string& runtimeDir, std::string& whyNot) {
    if (runtimeDir.empty()) {
        whyNot = "XDG_RUNTIME_DIR is not set";
        return {};
    }
    // The parent is checked too, since whoever can write there could swap the folder inside it.
    if (!PrivateDirectory(runtimeDir, whyNot)) return {};
    const std::string dir = runtimeDir + "/nixer";
    // A folder from an earlier run is fine, but EEXIST does not say what is there, so the check
    // below decides.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        whyNot = dir + ": " + std::strerror(errno);
        return {};
    }
    if (!PrivateDirectory(dir, whyNot)) return {};
    return dir;
}

std::unique_ptr<PrivateScriptFile> PrivateScriptFile::create(const std::string& dir, const std::string& stem,
                                                             const std::string& text, std::string& whyNot) {
    const std::string path = dir + "/" + stem + std::string(Suffix);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        whyNot = path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Another Nixer clearing leftovers may have caught the file before it was locked and removed it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(fd, path)) {
        whyNot = path + " was taken by another Nixer";
        close(fd);
        return nullptr;
    }
    // The object owns the descriptor from here on, so a failed write removes and closes the file
    // through the destructor. The message is built before that, while errno still holds the
    // write's error.
    std::unique_ptr<PrivateScriptFile> file(new PrivateScriptFile(fd, path, stem));
    if (!WriteAll(fd, text)) {
        whyNot = path + ": " + std::strerror(errno);
        return nullptr;
    }
    return file;
}

std::vector<std::unique_ptr<PrivateScriptFile>> PrivateScriptFile::adoptLeftovers(const std::string& dir) {
    std::vector<std::unique_ptr<PrivateScriptFile>> leftovers;
    DIR* listing = opendir(dir.c_str());
    if (!listing) return leftovers;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // The size test skips a file named just ".js", whose stem would be empty.
        if (name.size() <= Suffix.size() || !name.ends_with(Suffix)) continue;
        const std::string path = dir + "/" + name;
        // O_NONBLOCK keeps a FIFO of that name from stalling the open.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Locked: its Nixer is still running.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(fd, path)) {
            close(fd);
            continue;
        }
        leftovers.emplace_back(new PrivateScriptFile(fd, path, name.substr(0, name.size() - Suffix.size())));
    }
    closedir(listing);
    return leftovers;
}

// Takes over `fd`, which must already be locked.
PrivateScriptFile::PrivateScriptFile(int fd, std::string path, std::string stem)
    : m_fd(fd), m_path(std::move(path)), m_stem(std::move(stem)) {}

PrivateScriptFile::~PrivateScriptFile() {
    // Removed while still locked, so no other Nixer ever finds it unlocked.
    if (SameFile(m_fd, m_path)) unlink(m_path.c_str());
    close(m_fd);
}

}  // namespace nixer
