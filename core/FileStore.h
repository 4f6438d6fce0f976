#pragma once

#include <optional>
#include <string>

namespace nixer {

// Whole-file reads and replacements of small text files.
class FileStore {
public:
    FileStore() = default;
    virtual ~FileStore() = default;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // The file's bytes; nullopt when it is missing, unreadable or not a regular file. Never blocks.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // Whether anything stands at the path, readable or not; a dangling link counts as nothing.
    virtual bool exists(const std::string& path) = 0;
    // Replaces the whole content in one step, so a reader sees the old or the new bytes, never a mix.
    // False when the system refuses; the old content is then untouched.
    virtual bool replace(const std::string& path, const std::string& content) = 0;
};

}  // namespace nixer
