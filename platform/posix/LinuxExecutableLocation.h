#pragma once

#include "ExecutableLocation.h"

namespace nixer {

// Reads the kernel's record of the running executable, so links and the working directory
// play no part.
class LinuxExecutableLocation final : public ExecutableLocation {
public:
    std::string directory() override;
};

}  // namespace nixer
