#pragma once

#include <optional>
#include <string>

namespace nixer {

// Where the running executable lives, symbolic links resolved.
class ExecutableLocation {
public:
    ExecutableLocation() = default;
    virtual ~ExecutableLocation() = default;
    ExecutableLocation(const ExecutableLocation&) = delete;
    ExecutableLocation& operator=(const ExecutableLocation&) = delete;

    // The directory with its final separator, e.g. "/opt/nixer/"; nullopt, with the reason in
    // `whyNot`, when the system cannot tell.
    virtual std::optional<std::string> directory(std::string& whyNot) = 0;
};

}  // namespace nixer
