#pragma once

#include <string>

namespace nixer {

// Where the running executable lives, symbolic links resolved.
class ExecutableLocation {
public:
    ExecutableLocation() = default;
    virtual ~ExecutableLocation() = default;
    ExecutableLocation(const ExecutableLocation&) = delete;
    ExecutableLocation& operator=(const ExecutableLocation&) = delete;

    // The directory with its final separator, e.g. "/opt/nixer/".
    virtual std::string directory() = 0;
};

}  // namespace nixer
