#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FileStore.h"
#include "NixerError.h"

namespace nixer {

class ExecutableLocation;

// Raised when an integer write is refused; the message names the file by its full path.
class SettingsWriteError : public NixerError {
public:
    explicit SettingsWriteError(const std::string& path);
};

// The settings file's directory part plus "Nixer.ini".
std::string SettingsFilePath(ExecutableLocation& location);

// One use of the INI settings file: created inside a handler, used, and dropped there.
// Creating it touches no file.
class SettingsFile {
public:
    SettingsFile(FileStore& store, std::string path);

    // The stored value when present and valid, the default otherwise; never fails.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue);
    // Stores the value as decimal text, creating file, section and key as needed, keeping all
    // other content. Throws SettingsWriteError when refused.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    const std::string& path() const { return m_path; }

private:
    // The file's text, read from the store on first use.
    const std::string& text();

    FileStore& m_store;
    std::string m_path;
    std::optional<std::string> m_text;
    bool m_unreadable =
        false;  // the read found nothing it could use  // the file as last read or written through this use
};

}  // namespace nixer
