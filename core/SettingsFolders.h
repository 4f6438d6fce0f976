#pragma once

#include <optional>
#include <string>

namespace nixer {

// The folders a settings file may live in, and whether one can take a new file.
class SettingsFolders {
public:
    SettingsFolders() = default;
    virtual ~SettingsFolders() = default;
    SettingsFolders(const SettingsFolders&) = delete;
    SettingsFolders& operator=(const SettingsFolders&) = delete;

    // The user's own settings folder for Nixer with its final separator (it may not exist yet);
    // nullopt, with the reason in `whyNot`, when the system names none.
    virtual std::optional<std::string> userFolder(std::string& whyNot) = 0;
    // Whether the program's folder is one a system-wide install put it in: its files are the
    // administrator's, whoever runs the program, root included.
    virtual bool isSystemInstall(const std::string& programFolder) = 0;
    // Whether a file can be created in the folder now, found by creating and removing one, since
    // only the attempt itself answers for every user, root included, and every file system.
    virtual bool canCreateFileIn(const std::string& folder) = 0;
    // Creates the folder and its missing parents, private to the user; false, with the reason in
    // `whyNot`, when refused.
    virtual bool createFolder(const std::string& folder, std::string& whyNot) = 0;
};

}  // namespace nixer
