#pragma once

#include <memory>
#include <string>
#include <vector>

namespace nixer {

// A script file only its owner can read, locked while its Nixer lives and removed with it. A
// Nixer killed before removing its file leaves it unlocked, which tells the next Nixer that the
// script of that name may still be loaded in KWin.
class PrivateScriptFile {
public:
    // `<runtimeDir>/nixer`, created when missing. Empty, with `whyNot`, when the runtime directory
    // or that folder is missing, not a directory of this user's own or open to others.
    static std::string privateDirectory(const std::string& runtimeDir, std::string& whyNot);
    // A new file `<dir>/<stem>.js` holding `text`; null, with `whyNot`, when it cannot be made.
    static std::unique_ptr<PrivateScriptFile> create(const std::string& dir, const std::string& stem,
                                                     const std::string& text, std::string& whyNot);
    // The files in `dir` whose Nixer has gone, each now locked by this one.
    static std::vector<std::unique_ptr<PrivateScriptFile>> adoptLeftovers(const std::string& dir);

    ~PrivateScriptFile();
    PrivateScriptFile(const PrivateScriptFile&) = delete;
    PrivateScriptFile& operator=(const PrivateScriptFile&) = delete;

    const std::string& path() const { return m_path; }
    // The script's name in KWin.
    const std::string& stem() const { return m_stem; }

private:
    PrivateScriptFile(int fd, std::string path, std::string stem);

    int m_fd = -1;
    std::string m_path;
    std::string m_stem;
};

}  // namespace nixer
