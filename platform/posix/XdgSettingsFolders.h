#pragma once

#include "SettingsFolders.h"

namespace nixer {

// The user's folder is $XDG_CONFIG_HOME/nixer/, or ~/.config/nixer/ when that is unset, empty or
// relative, as the XDG base directory rules say.
class XdgSettingsFolders final : public SettingsFolders {
public:
    std::optional<std::string> userFolder(std::string& whyNot) override;
    bool canCreateFileIn(const std::string& folder) override;
    bool createFolder(const std::string& folder) override;
};

}  // namespace nixer
