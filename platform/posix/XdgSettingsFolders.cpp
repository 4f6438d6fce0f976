#include "XdgSettingsFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ConstDef.h"
#include "StaleTemporaries.h"

namespace nixer {

namespace {

// Where the file system hierarchy puts programs installed for the whole system: by the package
// manager (/usr), by the administrator (/usr/local) and add-on packages (/opt).
constexpr std::array<std::string_view, 3> SystemPrefixes = {"/usr/", "/usr/local/", "/opt/"};

}  // namespace

std::optional<std::string> XdgSettingsFolders::userFolder(std::string& whyNot) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/') return std::string(configHome) + "/nixer/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/nixer/";
    whyNot = "neither XDG_CONFIG_HOME nor HOME names a folder";
    return std::nullopt;
}

bool XdgSettingsFolders::isSystemInstall(const std::string& programFolder) {
    for (const std::string_view prefix : SystemPrefixes) {
        if (programFolder.starts_with(prefix)) return true;
    }
    return false;
}

bool XdgSettingsFolders::canCreateFileIn(const std::string& folder) {
    // The probe is made as a save makes its temporary file, under the same name and lock, so a
    // probe whose run was killed is cleared away by the next probe or save like any stray.
    const std::string prefix = "." + std::string(ConstDef::SettingsFileName) + ".";
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return false;
    bool writable = false;
    if (LockExclusively(directory)) {
        // Earlier versions named their probes apart; those left behind go the same way.
        // A stray that cannot be removed (an append-only folder) means a probe would stay too.
        const bool cleared =
            RemoveStaleTemporaries(folder, prefix) & RemoveStaleTemporaries(folder, prefix + "probe-");
        std::string name = folder + prefix + "XXXXXX";
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        const int probe = cleared ? ::mkostemp(buffer.data(), O_CLOEXEC) : -1;
        if (probe >= 0) {
            // Locked before the folder is let go, so no clean-up takes it for a stray.
            ::flock(probe, LOCK_EX | LOCK_NB);
            writable = ::unlink(buffer.data()) == 0;
            ::close(probe);
        }
        ::flock(directory, LOCK_UN);
    }
    ::close(directory);
    return writable;
}

bool XdgSettingsFolders::createFolder(const std::string& folder, std::string& whyNot) {
    // Each missing level in turn, private to the user as the XDG rules ask of new folders.
    for (std::size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1)) {
        const std::string level = folder.substr(0, end);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            whyNot = "cannot create the folder " + level + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        whyNot = "cannot use the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        whyNot = "cannot use the folder " + folder + ": " + std::strerror(ENOTDIR);
        return false;
    }
    return true;
}

}  // namespace nixer
