#pragma once

#include "FileStore.h"

namespace nixer {

// Regular files on a POSIX file system. A replacement is written to a temporary file in the
// same directory, flushed, and renamed over the old one, keeping its permissions. Writers in
// one directory, in this process or others, take turns on a lock of the directory itself while
// they clear away temporary files left by killed writes and make their own.
class PosixFileStore final : public FileStore {
public:
    std::optional<std::string> read(const std::string& path) override;
    std::optional<std::uint64_t> size(const std::string& path) override;
    bool exists(const std::string& path) override;
    Replacement replace(const std::string& path, const std::string& content) override;
};

}  // namespace nixer
