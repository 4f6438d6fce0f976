#include "XdgSettingsFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace nixer {

std::optional<std::string> XdgSettingsFolders::userFolder(std::string& whyNot) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/') return std::string(configHome) + "/nixer/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/nixer/";
    whyNot = "neither XDG_CONFIG_HOME nor HOME names a folder";
    return std::nullopt;
}

bool XdgSettingsFolders::canCreateFileIn(const std::string& folder) {
    std::string name = folder + ".Nixer.ini.probe-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(buffer.data());
    return true;
}

bool XdgSettingsFolders::createFolder(const std::string& folder) {
    // Each missing level in turn, private to the user as the XDG rules ask of new folders.
    for (std::size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1)) {
        const std::string level = folder.substr(0, end);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace nixer
