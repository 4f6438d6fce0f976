#pragma once

#include <string_view>

#include "ExecutableLocation.h"

namespace nixer {

// The running executable's folder from GetModuleFileNameW, long paths included, as a UTF-8 path
// (see WideConversion.h: every name the system allows comes back exactly).
class Win32ExecutableLocation final : public ExecutableLocation {
public:
    // The first buffer's size in UTF-16 units; it grows as the path needs.
    explicit Win32ExecutableLocation(unsigned firstBufferUnits = 260)
        : m_firstBufferUnits(firstBufferUnits) {}

    std::optional<std::string> directory(std::string& whyNot) override;

private:
    unsigned m_firstBufferUnits;
};

// The folder of an executable's full path, with its final separator, as a UTF-8 path; nullopt, with
// the reason in `whyNot`, for a path without a folder.
std::optional<std::string> ExecutableFolder(std::wstring_view modulePath, std::string& whyNot);

}  // namespace nixer
