#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "FileStore.h"
#include "NixerError.h"

namespace nixer {

// Raised when an integer write is refused; the message names the file by its full path, or says
// that its folder is unknown.
class SettingsWriteError : public NixerError {
public:
    explicit SettingsWriteError(const std::string& path);
    // A file Nixer will not write over, saying why.
    SettingsWriteError(const std::string& path, const std::string& why);
};

// One use of the INI settings file: created inside a handler, used, and dropped there.
// Creating it touches no file. With an empty path every read gives its default and every
// write is refused.
class SettingsFile {
public:
    SettingsFile(FileStore& store, std::string path);

    // The stored value when present and valid, the default otherwise; never fails.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue);
    // Stores the value as decimal text, creating file, section and key as needed, keeping all
    // other content. Throws SettingsWriteError when refused.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    struct KeyValue {
        std::string_view key;
        std::int32_t value;
    };
    // Stores each value as WriteInteger does, in order, with one replacement of the whole file:
    // all of them are saved, or none is. Throws SettingsWriteError when refused.
    void WriteIntegers(std::string_view section, std::span<const KeyValue> values);

    // Why the file standing at the path could not be read, so that every setting takes its
    // default and no write goes over it; empty when it was read or is missing.
    std::string whyUnreadable();

    const std::string& path() const { return m_path; }

private:
    // The file's text, read from the store on first use.
    const std::string& text();

    FileStore& m_store;
    std::string m_path;
    // The file as last read or written through this use.
    std::optional<std::string> m_text;
    // A file stands there that could not be read, so it must not be written over.
    bool m_unreadable = false;
};

}  // namespace nixer
