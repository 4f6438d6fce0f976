#include "SettingsPlace.h"

#include <utility>

#include "ConstDef.h"
#include "ExecutableLocation.h"
#include "SettingsFolders.h"

namespace nixer {

SettingsPlace ChooseSettingsPlace(ExecutableLocation& location, SettingsFolders& folders,
                                  std::string& whyNot) {
    const std::optional<std::string> programFolder = location.directory(whyNot);
    if (!programFolder) return {};
    const std::string besideProgram = *programFolder + std::string(ConstDef::SettingsFileName);
    // The portable case, and any install the user may write to: the file stays beside the program.
    if (folders.canCreateFileIn(*programFolder)) return {besideProgram, {}, {}};
    std::string whyNoUserFolder;
    const std::optional<std::string> userFolder = folders.userFolder(whyNoUserFolder);
    // Nowhere else to go: writes beside the program are refused as before, naming that file.
    if (!userFolder) return {besideProgram, {}, {}};
    return {*userFolder + std::string(ConstDef::SettingsFileName), besideProgram, *userFolder};
}

SettingsPlaceStore::SettingsPlaceStore(FileStore& files, SettingsFolders& folders, SettingsPlace place)
    : m_files(files), m_folders(folders), m_place(std::move(place)) {}

std::optional<std::string> SettingsPlaceStore::read(const std::string& path) {
    // A user's file that exists but cannot be read is unreadable, never the administrator's.
    if (isUserFile(path) && !m_files.exists(path)) return m_files.read(m_place.defaultsPath);
    return m_files.read(path);
}

std::optional<std::uint64_t> SettingsPlaceStore::size(const std::string& path) {
    if (isUserFile(path) && !m_files.exists(path)) return m_files.size(m_place.defaultsPath);
    return m_files.size(path);
}

bool SettingsPlaceStore::exists(const std::string& path) {
    return m_files.exists(path);
}

bool SettingsPlaceStore::replace(const std::string& path, const std::string& content) {
    if (isUserFile(path) && !m_folders.createFolder(m_place.folderToCreate)) return false;
    return m_files.replace(path, content);
}

}  // namespace nixer
