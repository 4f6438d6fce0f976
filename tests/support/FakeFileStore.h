#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "FileStore.h"

namespace nixer::test {

// Files in memory, refused by reads above the size bound as on disk; can be told to refuse
// writes after a number of them have succeeded.
class FakeFileStore final : public FileStore {
public:
    std::map<std::string, std::string> files;
    int writesAllowed = -1;  // negative: no limit
    std::string refusal;     // the reason a refused replacement gives
    int reads = 0;
    int writes = 0;    // replacements that went through
    int attempts = 0;  // replacements asked for, refused ones included

    std::optional<std::string> read(const std::string& path) override {
        ++reads;
        if (unreadable.count(path)) return std::nullopt;
        auto it = files.find(path);
        if (it == files.end() || it->second.size() > ReadLimitBytes) return std::nullopt;
        return it->second;
    }

    std::optional<std::uint64_t> size(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second.size();
    }

    std::set<std::string> unreadable;  // paths that exist but cannot be read

    bool exists(const std::string& path) override { return files.count(path) || unreadable.count(path); }

    Replacement replace(const std::string& path, const std::string& content) override {
        ++attempts;
        if (writesAllowed == 0) return Replacement::Refused(refusal);
        if (writesAllowed > 0) --writesAllowed;
        ++writes;
        files[path] = content;
        return true;
    }
};

}  // namespace nixer::test
