#pragma once

#include "ExecutableLocation.h"

namespace nixer {

// The running executable's folder from GetModuleFileNameW, long paths included, as UTF-8.
class Win32ExecutableLocation final : public ExecutableLocation {
public:
    // The first buffer's size in UTF-16 units; it grows as the path needs.
    explicit Win32ExecutableLocation(unsigned firstBufferUnits = 260)
        : m_firstBufferUnits(firstBufferUnits) {}

    std::optional<std::string> directory(std::string& whyNot) override;

private:
    unsigned m_firstBufferUnits;
};

}  // namespace nixer
