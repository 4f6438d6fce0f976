#pragma once

#include <string>

#include "ExecutableLocation.h"

namespace nixer {

// Reads the kernel's record of the running executable, so links and the working directory
// play no part.
class LinuxExecutableLocation final : public ExecutableLocation {
public:
    // `selfLink` is the kernel's link to the running executable; tests name another.
    explicit LinuxExecutableLocation(std::string selfLink = "/proc/self/exe");
    std::optional<std::string> directory(std::string& whyNot) override;

private:
    std::string m_selfLink;
};

}  // namespace nixer
