/*
 * Brings up a private GNOME Shell session for tests and reports when it is usable. The constructor
 * works in a fixed order: directories, extension copy, the two buses, the extension setting, then
 * the shell, since each stage uses what the earlier ones made. A failed wait or launch step puts
 * its reason in m_failure and returns early, leaving a partly filled object that the destructor
 * can still take down. Readiness is polled through socket files, /proc and D-Bus, and the polls
 * that find Xwayland also record its display for clients.
 */
#include "HeadlessGnomeShell.h"

#include <sys/stat.h>

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Wait.h"

namespace nixer::test {

namespace {

// The shell is ready in a few seconds when the machine is idle; it shares two cores here.
constexpr std::chrono::seconds StartLimit{60};
constexpr std::chrono::seconds BusLimit{20};
constexpr std::chrono::seconds SettingLimit{30};

// A file that cannot be opened gives an empty string, so a log not yet written or a process that
// has just ended needs no special case in the callers.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command line of a process, one argument per element.
std::vector<std::string> CommandLine(const std::filesystem::path& proc) {
    const std::string raw = ReadAll(proc / "cmdline");
    std::vector<std::string> args;
    std::string::size_type start = 0;
    // Each argument ends with a NUL: "Xwayland\0:5\0" yields "Xwayland" from 0 to 8, then ":5"
    // from 9 to 11, and start becomes 12, the size, which ends the loop. Text without a final NUL
    // is taken to its end.
    while (start < raw.size()) {
        const auto end = raw.find('\0', start);
        args.push_back(raw.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return args;
}

// The parent's pid and the name from /proc/PID/stat, whose name may hold blanks and brackets.
bool ParentAndName(const std::filesystem::path& proc, pid_t& parent, std::string& name) {
    const std::string stat = ReadAll(proc / "stat");
    const auto open = stat.find('(');
    // Searching from the back keeps brackets inside the name: "7 (a) b) S 3" gives the name "a)
    // b", state S and parent 3.
    const auto close = stat.rfind(')');
    // Entries of /proc that are no process have no such text and are turned away here.
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    name = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    return static_cast<bool>(rest >> state >> parent);
}

}  // namespace

HeadlessGnomeShell::HeadlessGnomeShell(const std::string& extensionSource, const std::string& extensionUuid)
    : m_extensionUuid(extensionUuid) {
    char pattern[] = "/tmp/nixer-gnome-XXXXXX";
    // mkdtemp writes the final name into the array. On failure m_dir stays empty, which tells the
    // destructor that there is nothing to remove.
    if (!mkdtemp(pattern)) {
        m_failure = "cannot create a directory for the session";
        return;
    }
    m_dir = pattern;
    m_runtimeDir = m_dir + "/runtime";
    m_home = m_dir + "/home";
    std::filesystem::create_directory(m_runtimeDir);
    // create_directory leaves the mode to the umask, while a runtime directory must be open to its
    // owner alone.
    chmod(m_runtimeDir.c_str(), 0700);
    const std::string extensions = m_home + "/.local/share/gnome-shell/extensions";
    std::filesystem::create_directories(extensions);
    // The target directory must bear the UUID, as the shell looks extensions up by it. Without
    // options, copy takes the files directly inside the source but not its subdirectories.
    std::filesystem::copy(extensionSource, extensions + "/" + extensionUuid);
    m_sessionBusAddress = "unix:path=" + m_runtimeDir + "/bus";
    m_systemBusAddress = "unix:path=" + m_runtimeDir + "/system-bus";
    // A fresh name: one still held by a shell that is ending would make this one fail.
    const std::string socketName = "wayland-" + std::filesystem::path(m_dir).filename().string();
    m_connectionName = QString::fromStdString("nixer-test-" + socketName);

    // Reads the directories and bus addresses, so it has to come after they are set.
    const std::vector<std::string> env = sessionEnvironment();
    // The shell asks the system bus for logind, accounts and more; a private stand-in answers.
    m_systemBus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + m_systemBusAddress},
        env, m_dir + "/system-bus.log");
    m_sessionBus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + m_sessionBusAddress},
        env, m_dir + "/session-bus.log");
    const bool busesUp = WaitUntil(
        [&] {
            return std::filesystem::exists(m_runtimeDir + "/bus") &&
                   std::filesystem::exists(m_runtimeDir + "/system-bus");
        },
        BusLimit);
    if (!busesUp) {
        m_failure = "the buses did not come up:\n" + ReadAll(m_dir + "/session-bus.log");
        return;
    }
    // Written before the shell starts, so that the shell finds the extension enabled when it first
    // reads the setting.
    if (!setEnabledExtensions("['" + extensionUuid + "']")) {
        m_failure = "gsettings could not enable the extension:\n" + log();
        return;
    }

    // It ends with a segmentation fault on SIGTERM; no core file is wanted from that.
    m_shell = std::make_unique<ChildProcess>(
        std::vector<std::string>{"prlimit", "--core=0", "gnome-shell", "--headless", "--wayland",
                                 "--virtual-monitor", "1280x800", "--wayland-display", socketName},
        env, m_dir + "/shell.log");
    const bool up = WaitUntil(
        [&] {
            // A shell that has died ends the wait at once instead of using up StartLimit, so a
            // true result alone does not mean success; running() is asked again below.
            if (!m_shell->running()) return true;
            return std::filesystem::exists(m_runtimeDir + "/" + socketName) && findXwayland() &&
                   extensionServes();
        },
        StartLimit);
    if (!up || !m_shell->running()) {
        m_failure = "GNOME Shell did not come up with Xwayland and Nixer's extension:\n" + log();
        return;
    }
    // Set last, so it stays empty after any failed start.
    m_waylandDisplay = m_runtimeDir + "/" + socketName;
}

HeadlessGnomeShell::~HeadlessGnomeShell() {
    // Qt keeps named connections for the whole process, so this one has to be dropped explicitly.
    // The shell then goes before the buses it uses, and the directory last, because the processes
    // keep their sockets and logs in it.
    QDBusConnection::disconnectFromBus(m_connectionName);
    // It ends on SIGTERM, with a segmentation fault every time; its exit status means nothing.
    m_shell.reset();
    m_sessionBus.reset();
    m_systemBus.reset();
    if (!m_dir.empty()) {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

std::vector<std::string> HeadlessGnomeShell::sessionEnvironment() const {
    // Everything the session writes (dconf above all) stays in the test's directory.
    return {"PATH=/usr/bin:/bin",
            "HOME=" + m_home,
            "XDG_RUNTIME_DIR=" + m_runtimeDir,
            "XDG_CONFIG_HOME=" + m_home + "/.config",
            "XDG_DATA_HOME=" + m_home + "/.local/share",
            "XDG_CACHE_HOME=" + m_home + "/.cache",
            "XDG_STATE_HOME=" + m_home + "/.local/state",
            "DBUS_SESSION_BUS_ADDRESS=" + m_sessionBusAddress,
            "DBUS_SYSTEM_BUS_ADDRESS=" + m_systemBusAddress,
            "NO_AT_BRIDGE=1",
            "LANG=C.UTF-8"};
}

std::vector<std::string> HeadlessGnomeShell::clientEnvironment() const {
    std::vector<std::string> env = sessionEnvironment();
    env.insert(env.end(), {"WAYLAND_DISPLAY=" + m_waylandDisplay, "DISPLAY=" + m_xDisplay,
                           "XAUTHORITY=" + m_xAuthority});
    return env;
}

// Qt returns the existing connection when the name is already known, so repeated polls share one
// connection.
QDBusConnection HeadlessGnomeShell::bus() const {
    return QDBusConnection::connectToBus(QString::fromStdString(m_sessionBusAddress), m_connectionName);
}

bool HeadlessGnomeShell::nameHasOwner(const QString& name) const {
    const QDBusConnection connection = bus();
    if (!connection.isConnected()) return false;
    const QDBusReply<bool> reply = connection.interface()->isServiceRegistered(name);
    return reply.isValid() && reply.value();
}

// Resolves the shell's well-known name to its unique one, then introspects the extension's path
// there. The interface name must appear in the answer, since a reply alone does not prove that the
// object offers it.
bool HeadlessGnomeShell::extensionServes() const {
    const QDBusConnection connection = bus();
    if (!connection.isConnected()) return false;
    const QDBusReply<QString> shell = connection.interface()->serviceOwner(QStringLiteral("org.gnome.Shell"));
    if (!shell.isValid()) return false;
    const QDBusMessage reply = connection.call(QDBusMessage::createMethodCall(
        shell.value(), QStringLiteral("/org/example/nixer/Windows"), QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().front().toString().contains(QStringLiteral("org.example.nixer.Windows"));
}

bool HeadlessGnomeShell::setEnabledExtensions(const std::string& value) {
    ChildProcess gsettings({"gsettings", "set", "org.gnome.shell", "enabled-extensions", value},
                             sessionEnvironment(), m_dir + "/gsettings.log");
    return gsettings.waitForExit(SettingLimit);
}

bool HeadlessGnomeShell::setExtensionEnabled(bool enabled) {
    if (!setEnabledExtensions(enabled ? "['" + m_extensionUuid + "']" : "[]")) return false;
    // The write returns before the shell has acted on it, so the effect is polled. Writing and
    // polling each have their own SettingLimit of 30 seconds.
    return WaitUntil([&] { return extensionServes() == enabled; }, SettingLimit);
}

// The shell starts Xwayland itself, on a display number it picks; its command line names the
// display and the authority file clients need.
bool HeadlessGnomeShell::findXwayland() {
    // Once found, the display is kept and later polls skip the scan.
    if (!m_xDisplay.empty()) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t parent = 0;
        std::string name;
        // Matching the parent keeps out an Xwayland that belongs to another session on the
        // machine.
        if (!ParentAndName(entry.path(), parent, name) || parent != m_shell->pid() || name != "Xwayland")
            continue;
        const std::vector<std::string> args = CommandLine(entry.path());
        std::string display;
        std::string authority;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i].starts_with(':') && display.empty()) display = args[i];
            if (args[i] == "-auth" && i + 1 < args.size()) authority = args[i + 1];
        }
        // Its socket appears once it listens.
        if (display.empty() || !std::filesystem::exists("/tmp/.X11-unix/X" + display.substr(1))) return false;
        // For ":1" the socket checked is /tmp/.X11-unix/X1. Both fields are stored only after that
        // check, so an early poll leaves them empty and the next one scans again.
        m_xDisplay = display;
        m_xAuthority = authority;
        return true;
    }
    return false;
}

std::string HeadlessGnomeShell::log() const {
    return ReadAll(m_dir + "/shell.log") + ReadAll(m_dir + "/gsettings.log");
}

}  // namespace nixer::test
