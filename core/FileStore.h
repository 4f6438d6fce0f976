#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace nixer {

// What became of a replacement: done, or refused with the system's reason for it (empty where
// the system gives none). Tests as a bool.
struct Replacement {
    Replacement(bool done) : done(done) {}
    static Replacement Refused(std::string why) {
        Replacement refused(false);
        refused.why = std::move(why);
        return refused;
    }
    explicit operator bool() const { return done; }

    bool done;
    std::string why;
};

// Whole-file reads and replacements of small text files.
class FileStore {
public:
    FileStore() = default;
    virtual ~FileStore() = default;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // Nixer.ini is a few hundred bytes; a larger file than this is no settings file, and a read
    // refuses it rather than load it.
    static constexpr std::uint64_t ReadLimitBytes = 8 * 1024 * 1024;

    // The file's bytes; nullopt when it is missing, unreadable, not a regular file or larger
    // than ReadLimitBytes. Never blocks.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // The size in bytes of what stands at the path; nullopt when it cannot be told.
    virtual std::optional<std::uint64_t> size(const std::string& path) = 0;
    // Whether anything stands at the path, readable or not; a dangling link counts as nothing.
    virtual bool exists(const std::string& path) = 0;
    // Replaces the whole content in one step, so a reader sees the old or the new bytes, never a mix.
    // Refused when the system refuses; the old content is then untouched.
    virtual Replacement replace(const std::string& path, const std::string& content) = 0;
};

}  // namespace nixer
