#include "LinuxExecutableLocation.h"

#include <filesystem>
#include <system_error>

namespace nixer {

std::string LinuxExecutableLocation::directory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return "./";
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace nixer
