/*
 * Runs a private copy of KWin in a throwaway directory and gives tests what they need to reach it.
 * The constructor copies the binary, writes a session script, starts both under dbus-run-session,
 * then waits until the script has written the bus address and X display to a file and KWin's name
 * is on the bus. The destructor ends KWin before removing the directory. A process run as root can
 * first turn itself into nobody, staging the programs it will start; that table is process-wide,
 * so the switch must come before paths are looked up.
 */
#include "HeadlessKWin.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Wait.h"

namespace nixer::test {

namespace {

// One limit covers the whole start, since the constructor waits for the session file and KWin's
// bus name in a single loop.
constexpr std::chrono::seconds StartLimit{30};

// Gives an empty string when the file cannot be opened. The start-up loop counts on this: the
// session file does not exist at first, and no text means not ready yet.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A connection of the test's own to the session's bus, to ask KWin what it holds.
QDBusConnection Bus(const std::string& address) {
    // Qt keeps connections by name and hands back the existing one for a name in use, so each call
    // takes a fresh number. Callers disconnect by that name when done.
    static std::atomic<int> count{0};
    return QDBusConnection::connectToBus(QString::fromStdString(address),
                                         QStringLiteral("nixer-test-kwin-%1").arg(++count));
}

}  // namespace

// Asks for read access, not run access, because the constructor copies this file and starts the
// copy.
std::string HeadlessKWin::installedBinary() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
        const std::string path = std::string(dir) + "/kwin_wayland";
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
}

namespace {

// Built path to staged path. A program without an entry is run from where it was built.
std::map<std::string, std::string> g_staged;
std::string g_stageDir;

// Whether any user may read and run the file at `path`, through every folder above it.
bool OpenToOthers(const std::filesystem::path& path) {
    struct stat st {};
    // Both bits are needed: mode 0754 lets others read but not run and is turned down, 0755
    // passes.
    if (stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    // Folders need only the search bit, since the full path is known and nothing is listed. For
    // /root/build/app the walk checks /root/build, then /root, where a mode of 0700 ends it with
    // false.
    for (std::filesystem::path dir = path.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (stat(dir.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
        // The parent of the root is the root itself, so the walk would not end without this.
        if (dir == dir.root_path()) break;
    }
    return true;
}

// Runs at exit, normally as nobody, who can remove the folder from a sticky /tmp only because it
// was made its owner.
void RemoveStage() {
    std::error_code ignored;
    std::filesystem::remove_all(g_stageDir, ignored);
}

}  // namespace

bool HeadlessKWin::becomeDesktopUser(const std::vector<std::string>& programs) {
    if (geteuid() != 0) return true;
    // XWayland's socket folder must be root's, as an X server made it.
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return false;
    // Not every system has a group called nogroup; the account's own primary group stands in.
    const group* nogroup = getgrnam("nogroup");
    const gid_t gid = nogroup ? nogroup->gr_gid : nobody->pw_gid;

    for (const std::string& built : programs) {
        if (OpenToOthers(built)) continue;
        // Made for the first program that needs it and shared by the rest. mkdtemp gives it mode
        // 0700, so it must be handed to nobody while the process is still root.
        if (g_stageDir.empty()) {
            char pattern[] = "/tmp/nixer-programs-XXXXXX";
            if (!mkdtemp(pattern)) return false;
            g_stageDir = pattern;
            std::atexit(RemoveStage);
            if (chown(g_stageDir.c_str(), nobody->pw_uid, gid) != 0) return false;
        }
        // Only the file name is kept, and copy_file fails on an existing target: two staged
        // programs of one name make the switch fail instead of one replacing the other.
        const std::string staged = g_stageDir + "/" + std::filesystem::path(built).filename().string();
        std::error_code error;
        std::filesystem::copy_file(built, staged, error);
        if (error || chown(staged.c_str(), nobody->pw_uid, gid) != 0 || chmod(staged.c_str(), 0755) != 0)
            return false;
        g_staged[built] = staged;
    }
    // The working directory, in the build tree, may be closed to nobody too.
    if (chdir("/") != 0) return false;
    // The order matters: changing groups takes root's rights, which setuid gives up for good, so
    // it comes last.
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(nobody->pw_uid) == 0;
}

std::string HeadlessKWin::program(const std::string& built) {
    const auto staged = g_staged.find(built);
    return staged != g_staged.end() ? staged->second : built;
}

HeadlessKWin::HeadlessKWin() {
    const std::string installed = installedBinary();
    if (installed.empty()) {
        m_failure = "kwin_wayland is not installed";
        return;
    }
    char pattern[] = "/tmp/nixer-kwin-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_failure = "cannot create a directory for KWin";
        return;
    }
    m_dir = pattern;
    m_runtimeDir = m_dir + "/runtime";
    // These names must match the environment given to KWin below and to clients in
    // clientEnvironment.
    for (const char* sub : {"/runtime", "/home", "/config", "/data", "/cache", "/state"})
        mkdir((m_dir + sub).c_str(), 0700);
    // The copy takes the contents and mode but not the extended attributes, which is where Linux
    // keeps file capabilities.
    const std::string kwin = m_dir + "/kwin_wayland";
    std::error_code error;
    std::filesystem::copy_file(installed, kwin, error);
    if (error) {
        m_failure = "cannot copy " + installed + ": " + error.message();
        return;
    }
    // XWayland puts its socket there; KWin gives up when it is missing.
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);

    // KWin starts this once Wayland and XWayland are up: it hands over what KWin's clients are
    // given, then lasts as long as the test, and KWin with it, even when the test dies by a crash.
    const std::string session = m_dir + "/session.sh";
    // The values go to a .part file that is then renamed, so the waiting loop sees either no
    // session file or one with all three lines. `$1` is the test's process id, and exec makes tail
    // itself the session process KWin watches.
    std::ofstream(session)
        << "printf '%s\\n%s\\n%s\\n' \"$DBUS_SESSION_BUS_ADDRESS\" \"$DISPLAY\" \"$XAUTHORITY\" "
           "> \"$XDG_RUNTIME_DIR/session.part\" && "
           "mv \"$XDG_RUNTIME_DIR/session.part\" \"$XDG_RUNTIME_DIR/session\"\n"
           "exec tail --pid=\"$1\" -f /dev/null\n";

    // KWIN_COMPOSE=Q: KWin paints with QPainter, far lighter on a shared CPU than OpenGL in software.
    m_kwin = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            "dbus-run-session", "--", kwin, "--virtual", "--socket", m_waylandDisplay, "--width", "1280",
            "--height", "800", "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities", "--xwayland",
            "--exit-with-session", "/bin/sh " + session + " " + std::to_string(getpid())},
        std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + m_dir + "/home",
                                 "XDG_RUNTIME_DIR=" + m_runtimeDir, "XDG_CONFIG_HOME=" + m_dir + "/config",
                                 "XDG_DATA_HOME=" + m_dir + "/data", "XDG_CACHE_HOME=" + m_dir + "/cache",
                                 "XDG_STATE_HOME=" + m_dir + "/state", "LANG=C.UTF-8", "KWIN_COMPOSE=Q"},
        m_dir + "/kwin.log");

    const bool up = WaitUntil(
        [&] {
            // A KWin that has died ends the wait at once; the check after the loop turns this into
            // a failure.
            if (!m_kwin->running()) return true;
            std::istringstream lines(ReadAll(m_runtimeDir + "/session"));
            std::string address;
            if (!std::getline(lines, address) || address.empty()) return false;
            std::getline(lines, m_xDisplay);
            std::getline(lines, m_xAuthority);
            QDBusConnection bus = Bus(address);
            const QDBusReply<bool> registered =
                bus.interface()->isServiceRegistered(QStringLiteral("org.kde.KWin"));
            QDBusConnection::disconnectFromBus(bus.name());
            if (!registered.isValid() || !registered.value()) return false;
            // Set last, once the session file is complete and KWin is registered, so an address
            // here marks a finished start.
            m_busAddress = address;
            return true;
        },
        StartLimit);
    if (!up || !m_kwin->running() || m_busAddress.empty()) {
        m_failure = "KWin did not come up:\n" + log();
        m_busAddress.clear();
    }
}

HeadlessKWin::~HeadlessKWin() {
    // Goes first, so that no live KWin writes into the directory while it is being deleted.
    m_kwin.reset();
    if (!m_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

// Built from nothing instead of added to the test's own environment, so a client cannot end up on
// the desktop the test was started from.
std::vector<std::string> HeadlessKWin::clientEnvironment() const {
    std::vector<std::string> env{"PATH=/usr/bin:/bin",
                                 "HOME=" + m_dir + "/home",
                                 "XDG_RUNTIME_DIR=" + m_runtimeDir,
                                 "WAYLAND_DISPLAY=" + m_waylandDisplay,
                                 "DISPLAY=" + m_xDisplay,
                                 "DBUS_SESSION_BUS_ADDRESS=" + m_busAddress,
                                 "LANG=C.UTF-8"};
    if (!m_xAuthority.empty()) env.push_back("XAUTHORITY=" + m_xAuthority);
    return env;
}

// A call that fails reads as not loaded.
bool HeadlessKWin::scriptLoaded(const std::string& name) const {
    QDBusConnection bus = Bus(m_busAddress);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("isScriptLoaded"));
    call << QString::fromStdString(name);
    const QDBusReply<bool> loaded = bus.call(call);
    QDBusConnection::disconnectFromBus(bus.name());
    return loaded.isValid() && loaded.value();
}

std::string HeadlessKWin::log() const {
    return ReadAll(m_dir + "/kwin.log");
}

}  // namespace nixer::test
