#pragma once

#include "FileStore.h"

namespace nixer {

// Files on Windows, by UTF-8 path (see WideConversion.h: a lone surrogate in a name is kept exactly). A
// replacement is written to a temporary file in the same folder, flushed, given the old file's
// attributes and renamed over it in one step.
class Win32FileStore final : public FileStore {
public:
    std::optional<std::string> read(const std::string& path) override;
    std::optional<std::uint64_t> size(const std::string& path) override;
    bool exists(const std::string& path) override;
    Replacement replace(const std::string& path, const std::string& content) override;
};

}  // namespace nixer
