#pragma once

#include "SettingsFolders.h"

namespace nixer {

// The user's folder is %APPDATA%\Nixer\ (the roaming application data), as the shell names it.
class Win32SettingsFolders final : public SettingsFolders {
public:
    std::optional<std::string> userFolder(std::string& whyNot) override;
    bool isSystemInstall(const std::string& programFolder) override;
    bool canCreateFileIn(const std::string& folder) override;
    bool createFolder(const std::string& folder, std::string& whyNot) override;
};

}  // namespace nixer
