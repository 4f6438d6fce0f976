/*
 * Finds the directory of the running program from the target of a symbolic link.
 */
#include "LinuxExecutableLocation.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace nixer {

LinuxExecutableLocation::LinuxExecutableLocation(std::string selfLink) : m_selfLink(std::move(selfLink)) {}

std::optional<std::string> LinuxExecutableLocation::directory(std::string& whyNot) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(m_selfLink, error);
    // A relative or empty answer would be resolved against the working directory.
    if (error || !exe.is_absolute()) {
        whyNot = m_selfLink + ": " + (error ? error.message() : "not an absolute path");
        return std::nullopt;
    }
    std::string dir = exe.parent_path().string();
    // The result ends in exactly one added or existing slash: "/opt/app/nixer" gives "/opt/app/",
    // while "/nixer" has the parent "/", which needs none.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace nixer
