/*
 * Starts a private sway in a fresh directory under /tmp and finds out how clients can reach it.
 * The constructor writes the config, hands the directory to the user sway will run as, starts the
 * process and polls until both the Wayland socket and the X display name have appeared. When a
 * step fails it sets the failure text and returns early, leaving both display names empty. The
 * destructor ends sway and then removes the directory.
 */
#include "HeadlessSway.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Wait.h"

namespace nixer::test {

namespace {

constexpr std::chrono::seconds StartLimit{20};

bool RunningAsRoot() {
    return geteuid() == 0;
}

// A missing file reads as an empty string, which the start-up poll relies on while x-display does
// not exist yet.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

HeadlessSway::HeadlessSway(const std::string& extraConfig) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/nixer-sway-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_failure = "cannot create a runtime directory";
        return;
    }
    m_runtimeDir = pattern;
    const std::string config = m_runtimeDir + "/config";
    {
        // The inner scope closes the stream, so the config is completely on disk before sway
        // starts.
        std::ofstream out(config);
        // DISPLAY is known only inside sway; its children inherit it. Renamed into place whole.
        out << "xwayland enable\n"
            << "exec echo \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x-display.part\" && "
               "mv \"$XDG_RUNTIME_DIR/x-display.part\" \"$XDG_RUNTIME_DIR/x-display\"\n"
            << extraConfig << "\n";
    }
    if (RunningAsRoot()) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            m_failure = "there is no user 'nobody' to run sway as";
            return;
        }
        // Done before sway starts: as nobody it could otherwise neither read its config here nor
        // create its sockets.
        chown(m_runtimeDir.c_str(), nobody->pw_uid, nobody->pw_gid);
        chown(config.c_str(), nobody->pw_uid, nobody->pw_gid);
    }
    chmod(m_runtimeDir.c_str(), 0700);

    std::vector<std::string> argv = asCompositorUser();
    // As root this gives "setpriv ... -- sway -c <config>", otherwise just "sway -c <config>".
    argv.insert(argv.end(), {"sway", "-c", config});
    m_sway = std::make_unique<ChildProcess>(
        argv,
        std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + m_runtimeDir,
                                 "XDG_RUNTIME_DIR=" + m_runtimeDir, "WLR_BACKENDS=headless",
                                 "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"},
        m_runtimeDir + "/sway.log");

    std::string socket;
    const bool up = WaitUntil(
        [&] {
            // A sway that has already exited ends the wait at once instead of using up the whole
            // limit. The check after the wait tells this case from success.
            if (!m_sway->running()) return true;
            for (const auto& entry : std::filesystem::directory_iterator(m_runtimeDir)) {
                const std::string name = entry.path().filename();
                // The socket test passes over the lock file that lies beside it under a similar
                // name.
                if (name.starts_with("wayland-") && entry.is_socket()) socket = entry.path();
            }
            return !socket.empty() && !ReadAll(m_runtimeDir + "/x-display").empty();
        },
        StartLimit);
    if (!up || !m_sway->running()) {
        m_failure = "sway did not come up:\n" + log();
        return;
    }
    m_waylandDisplay = socket;
    m_xDisplay = ReadAll(m_runtimeDir + "/x-display");
    // echo ends its output with a newline, so ":0\n" becomes ":0".
    while (!m_xDisplay.empty() && (m_xDisplay.back() == '\n' || m_xDisplay.back() == ' '))
        m_xDisplay.pop_back();
}

HeadlessSway::~HeadlessSway() {
    // Sway must be gone first, or it could still write into the directory while it is being
    // removed.
    m_sway.reset();
    if (!m_runtimeDir.empty()) {
        // The overload with an error code reports failures there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_runtimeDir, ignored);
    }
}

std::vector<std::string> HeadlessSway::clientEnvironment() const {
    std::vector<std::string> env{"PATH=/usr/bin:/bin",
                                 "HOME=" + m_runtimeDir,
                                 "XDG_RUNTIME_DIR=" + m_runtimeDir,
                                 "WAYLAND_DISPLAY=" + m_waylandDisplay,
                                 "DISPLAY=" + m_xDisplay,
                                 "LANG=C.UTF-8"};
    return env;
}

std::vector<std::string> HeadlessSway::asCompositorUser() const {
    // Empty when not root, so callers can put the result before any command without a check.
    if (!RunningAsRoot()) return {};
    return {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
}

std::string HeadlessSway::log() const {
    return ReadAll(m_runtimeDir + "/sway.log");
}

}  // namespace nixer::test
