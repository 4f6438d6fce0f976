#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FileStore.h"

namespace nixer {

class ExecutableLocation;
class SettingsFolders;

// Where the settings are read and written.
struct SettingsPlace {
    // The file read and written; empty when no file can be (the reason is given then).
    std::string path;
    // The administrator's file beside the executable, read in place of `path` while that does not
    // exist or cannot be reached; empty when `path` is the file beside the executable.
    std::string defaultsPath;
    // The folder of `path`, created on the first write; empty when it is the executable's.
    std::string folderToCreate;
    // Why the user's own file cannot be written at all (the system names no folder for it); `path`
    // is then the bare file name, which no write reaches.
    std::string whyNotWritable;
};

// Nixer.ini beside the executable where that folder can be written and no system-wide install put
// it there; else the user's own Nixer.ini, with the one beside the executable as the
// administrator's defaults.
SettingsPlace ChooseSettingsPlace(ExecutableLocation& location, SettingsFolders& folders,
                                  std::string& whyNot);

// The file store as the settings see it at their place: the user's file reads as the
// administrator's while it does not exist or cannot be reached, so its first write starts from
// those bytes, and its folder is created before it is written. A refused write of the user's file
// throws SettingsWriteError saying why. Every other path passes straight through.
class SettingsPlaceStore final : public FileStore {
public:
    SettingsPlaceStore(FileStore& files, SettingsFolders& folders, SettingsPlace place);

    std::optional<std::string> read(const std::string& path) override;
    std::optional<std::uint64_t> size(const std::string& path) override;
    bool exists(const std::string& path) override;
    Replacement replace(const std::string& path, const std::string& content) override;

    // The administrator's file and why it is passed over, when the user's file would start from it
    // but it cannot be read or edited; empty otherwise.
    std::string whyDefaultsUnused();

private:
    bool isUserFile(const std::string& path) const {
        return !m_place.defaultsPath.empty() && path == m_place.path;
    }
    // Whether the user's file is read as the administrator's.
    bool readsDefaults(const std::string& path);
    // The administrator's bytes, or none when they cannot serve as the start of the user's file.
    const std::string& defaultsText();

    FileStore& m_files;
    SettingsFolders& m_folders;
    SettingsPlace m_place;
    std::optional<std::string> m_defaultsText;
    std::string m_whyDefaultsUnused;
};

}  // namespace nixer
