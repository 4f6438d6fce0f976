#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace nixer::test {

// A headless KWin with XWayland, on a D-Bus session bus of its own, with its home, runtime and
// other XDG directories in a directory of its own. Debian's kwin_wayland carries a file
// capability that an unprivileged container may not grant, so a copy without it is run.
class HeadlessKWin {
public:
    HeadlessKWin();
    ~HeadlessKWin();
    HeadlessKWin(const HeadlessKWin&) = delete;
    HeadlessKWin& operator=(const HeadlessKWin&) = delete;

    // Where KWin is installed; empty when it is not.
    static std::string installedBinary();
    // KWin reads the script Nixer writes from a file only Nixer's user may read, so KWin, its
    // clients and the adapter all run as one user, as on a desktop: a process run as root
    // becomes nobody here, before it starts any thread. The built `programs` it will start may lie
    // where nobody cannot reach them (a checkout in root's home), so they are copied first to a
    // place of nobody's own, which goes when the process ends. False when any of it fails.
    static bool becomeDesktopUser(const std::vector<std::string>& programs);
    // Where to find one of those programs now.
    static std::string program(const std::string& built);

    // Empty when KWin did not come up; `failure()` then says why.
    const std::string& failure() const { return m_failure; }
    const std::string& runtimeDir() const { return m_runtimeDir; }
    const std::string& waylandDisplay() const { return m_waylandDisplay; }  // a name in runtimeDir
    const std::string& xDisplay() const { return m_xDisplay; }
    const std::string& busAddress() const { return m_busAddress; }

    // The environment of a client of this session.
    std::vector<std::string> clientEnvironment() const;
    // Whether KWin holds a script of this name.
    bool scriptLoaded(const std::string& name) const;
    std::string log() const;

private:
    std::string m_dir;
    std::string m_runtimeDir;
    std::string m_waylandDisplay = "wayland-nixer";
    std::string m_xDisplay;
    std::string m_xAuthority;
    std::string m_busAddress;
    std::string m_failure;
    std::unique_ptr<ChildProcess> m_kwin;
};

}  // namespace nixer::test
