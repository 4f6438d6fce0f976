#include "SettingsFile.h"

#include <utility>

#include "ConstDef.h"
#include "ExecutableLocation.h"
#include "IniText.h"
#include "IntConv.h"

namespace nixer {

SettingsWriteError::SettingsWriteError(const std::string& path)
    : NixerError(path.empty() ? "Unable to write to " + std::string(ConstDef::SettingsFileName) +
                                    ": the folder of the running executable cannot be found"
                              : "Unable to write to " + path) {}

std::string SettingsFilePath(ExecutableLocation& location, std::string& whyNot) {
    const std::optional<std::string> directory = location.directory(whyNot);
    if (!directory) return {};
    return *directory + std::string(ConstDef::SettingsFileName);
}

SettingsFile::SettingsFile(FileStore& store, std::string path) : m_store(store), m_path(std::move(path)) {}

const std::string& SettingsFile::text() {
    // A missing or unreadable file reads as empty, so every setting takes its default.
    if (!m_text) {
        std::optional<std::string> content = m_path.empty() ? std::string() : m_store.read(m_path);
        m_unreadable = !content;
        m_text = std::move(content).value_or(std::string());
    }
    return *m_text;
}

std::int32_t SettingsFile::ReadInteger(std::string_view section, std::string_view key,
                                       std::int32_t defaultValue) {
    return IniValueToInt(IniReadValue(text(), section, key), defaultValue);
}

void SettingsFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    if (m_path.empty()) throw SettingsWriteError(m_path);
    std::string updated = IniWriteValue(text(), section, key, IntToText(value));
    // Writing over a file that could not be read would lose everything else in it.
    if (m_unreadable && m_store.exists(m_path)) throw SettingsWriteError(m_path);
    if (!m_store.replace(m_path, updated)) throw SettingsWriteError(m_path);
    m_text = std::move(updated);
    m_unreadable = false;
}

}  // namespace nixer
