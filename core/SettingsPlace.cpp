#include "SettingsPlace.h"

#include <utility>

#include "ConstDef.h"
#include "ExecutableLocation.h"
#include "IniText.h"
#include "SettingsFile.h"
#include "SettingsFolders.h"

namespace nixer {

SettingsPlace ChooseSettingsPlace(ExecutableLocation& location, SettingsFolders& folders,
                                  std::string& whyNot) {
    const std::optional<std::string> programFolder = location.directory(whyNot);
    if (!programFolder) return {};
    const std::string name(ConstDef::SettingsFileName);
    const std::string besideProgram = *programFolder + name;
    // The portable case, and any copy the user may write to: the file stays beside the program.
    // Root may write anywhere, so a system-wide install is told by its folder, not by a probe.
    if (!folders.isSystemInstall(*programFolder) && folders.canCreateFileIn(*programFolder)) {
        return {besideProgram, {}, {}, {}};
    }
    std::string whyNoUserFolder;
    const std::optional<std::string> userFolder = folders.userFolder(whyNoUserFolder);
    // The administrator's file is never written for the user; the defaults are still read.
    if (!userFolder) return {name, besideProgram, {}, whyNoUserFolder};
    return {*userFolder + name, besideProgram, *userFolder, {}};
}

SettingsPlaceStore::SettingsPlaceStore(FileStore& files, SettingsFolders& folders, SettingsPlace place)
    : m_files(files), m_folders(folders), m_place(std::move(place)) {}

bool SettingsPlaceStore::readsDefaults(const std::string& path) {
    if (!isUserFile(path)) return false;
    if (!m_place.whyNotWritable.empty()) return true;
    // A user's file that stands there but cannot be read is unreadable, never the administrator's;
    // one whose folder cannot even be looked into may not exist at all.
    return !m_files.exists(path) || !m_files.size(path);
}

const std::string& SettingsPlaceStore::defaultsText() {
    if (m_defaultsText) return *m_defaultsText;
    m_defaultsText.emplace();
    const std::string& path = m_place.defaultsPath;
    std::string why;
    if (std::optional<std::string> bytes = m_files.read(path)) {
        try {
            // The user's file starts from these bytes; ones no write can edit start nothing.
            IniWriteValue(*bytes, ConstDef::SettingSection, ConstDef::ExitTimeKey, {});
            *m_defaultsText = std::move(*bytes);
        } catch (const IniTextError& error) {
            why = error.what();
        }
    } else {
        why = SettingsFile(m_files, path).whyUnreadable();
    }
    if (!why.empty()) m_whyDefaultsUnused = path + ": " + why;
    return *m_defaultsText;
}

std::string SettingsPlaceStore::whyDefaultsUnused() {
    if (!readsDefaults(m_place.path)) return {};
    defaultsText();
    return m_whyDefaultsUnused;
}

std::optional<std::string> SettingsPlaceStore::read(const std::string& path) {
    if (readsDefaults(path)) return defaultsText();
    return m_files.read(path);
}

std::optional<std::uint64_t> SettingsPlaceStore::size(const std::string& path) {
    if (readsDefaults(path)) return defaultsText().size();
    return m_files.size(path);
}

bool SettingsPlaceStore::exists(const std::string& path) {
    // The bare name stands for a file the system names no folder for; it is never looked up.
    if (isUserFile(path) && !m_place.whyNotWritable.empty()) return false;
    return m_files.exists(path);
}

Replacement SettingsPlaceStore::replace(const std::string& path, const std::string& content) {
    if (isUserFile(path)) {
        if (!m_place.whyNotWritable.empty()) throw SettingsWriteError(path, m_place.whyNotWritable);
        std::string why;
        if (!m_folders.createFolder(m_place.folderToCreate, why)) throw SettingsWriteError(path, why);
    }
    return m_files.replace(path, content);
}

}  // namespace nixer
