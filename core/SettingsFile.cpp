/*
 * Reads and writes integers in an INI file held as one text, loaded from the store at first use
 * and kept for later calls. Reads look the key up in that text. Writes edit a copy, have the store
 * replace the whole file with it, and keep it only once that has succeeded. A refused write throws
 * SettingsWriteError and leaves the kept text unedited.
 */
#include "SettingsFile.h"

#include <string>
#include <utility>

#include "ConstDef.h"
#include "IniText.h"
#include "IntConv.h"

namespace nixer {

SettingsWriteError::SettingsWriteError(const std::string& path)
    : NixerError(path.empty() ? "Unable to write to " + std::string(ConstDef::SettingsFileName) +
                                    ": the folder of the running executable cannot be found"
                              : "Unable to write to " + path) {}

SettingsWriteError::SettingsWriteError(const std::string& path, const std::string& why)
    : NixerError("Unable to write to " + path + ": " + why) {}

namespace {

std::string LimitInMiB() {
    return std::to_string(FileStore::ReadLimitBytes / (1024 * 1024)) + " MiB";
}

}  // namespace

SettingsFile::SettingsFile(FileStore& store, std::string path) : m_store(store), m_path(std::move(path)) {}

const std::string& SettingsFile::text() {
    // A missing or unreadable file reads as empty, so every setting takes its default.
    if (!m_text) {
        // An empty path gives an empty string rather than nullopt, so it does not count as
        // unreadable; only a failed read does.
        std::optional<std::string> content = m_path.empty() ? std::string() : m_store.read(m_path);
        m_unreadable = !content;
        m_text = std::move(content).value_or(std::string());
    }
    return *m_text;
}

std::string SettingsFile::whyUnreadable() {
    text();
    // A failed read where no file exists gives no reason, so a first write may create the file.
    if (!m_unreadable || !m_store.exists(m_path)) return {};
    const std::optional<std::uint64_t> size = m_store.size(m_path);
    if (size && *size > FileStore::ReadLimitBytes) {
        return "the file is larger than " + LimitInMiB();
    }
    return "the file cannot be read";
}

std::int32_t SettingsFile::ReadInteger(std::string_view section, std::string_view key,
                                       std::int32_t defaultValue) {
    return IniValueToInt(IniReadValue(text(), section, key), defaultValue);
}

void SettingsFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    const KeyValue one{key, value};
    WriteIntegers(section, {&one, 1});
}

void SettingsFile::WriteIntegers(std::string_view section, std::span<const KeyValue> values) {
    if (m_path.empty()) throw SettingsWriteError(m_path);
    // Writing over a file that could not be read would lose everything else in it.
    if (const std::string why = whyUnreadable(); !why.empty()) throw SettingsWriteError(m_path, why);
    // Edited as a copy, so a throw partway through the keys leaves m_text as it was.
    std::string updated = text();
    try {
        for (const KeyValue& value : values) {
            // Each pass edits the result of the one before, so the single replacement below
            // carries every key.
            updated = IniWriteValue(updated, section, value.key, IntToText(value.value));
        }
    } catch (const IniTextError& error) {
        throw SettingsWriteError(m_path, error.what());
    }
    // A file the next start would refuse to read is no save at all.
    if (updated.size() > FileStore::ReadLimitBytes) {
        throw SettingsWriteError(m_path, "the file would be larger than " + LimitInMiB());
    }
    if (const Replacement replaced = m_store.replace(m_path, updated); !replaced) {
        if (replaced.why.empty()) throw SettingsWriteError(m_path);
        throw SettingsWriteError(m_path, replaced.why);
    }
    m_text = std::move(updated);
    // A missing file had set this flag; now that the file exists, leaving it set would make
    // whyUnreadable refuse the next write.
    m_unreadable = false;
}

}  // namespace nixer
