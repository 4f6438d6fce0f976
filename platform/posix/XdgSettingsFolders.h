#pragma once

#include "SettingsFolders.h"

namespace nixer {

// The user's folder is $XDG_CONFIG_HOME/nixer/, or ~/.config/nixer/ when that is unset, empty or
// relative, as the XDG base directory rules say. A program under /usr, /usr/local or /opt was
// installed for the whole system.
class XdgSettingsFolders final : public SettingsFolders {
public:
    std::optional<std::string> userFolder(std::string& whyNot) override;
    bool isSystemInstall(const std::string& programFolder) override;
    bool canCreateFileIn(const std::string& folder) override;
    bool createFolder(const std::string& folder, std::string& whyNot) override;
};

}  // namespace nixer
