#pragma once

#include "ExecutableLocation.h"

namespace nixer {

// The running executable's folder from GetModuleFileNameW, long paths included, as UTF-8.
class Win32ExecutableLocation final : public ExecutableLocation {
public:
    std::optional<std::string> directory(std::string& whyNot) override;
};

}  // namespace nixer
