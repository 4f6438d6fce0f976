#include "GnomeShellWindowSystem.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <cstdio>
#include <utility>

namespace nixer {

const char* const GnomeShellWindowSystem::ExtensionUuid = NIXER_GNOME_EXTENSION_UUID;

namespace {

const QString ObjectPath = QStringLiteral("/org/example/nixer/Windows");
const QString Interface = QStringLiteral("org.example.nixer.Windows");
const QString ShellName = QStringLiteral("org.gnome.Shell");

// The shell answers in milliseconds; the bound only keeps a hung shell from holding Nixer.
constexpr int CallTimeoutMs = 5000;

// The unique name of the connection that owns `name`; empty when nobody does.
QString NameOwner(const QDBusConnection& bus, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    call << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return {};
    return reply.arguments().front().toString();
}

// Whether the shell's own connection serves the extension's object. Only code running inside
// the shell can put an object there; a bus name, by contrast, any program could take first.
bool ExtensionServes(const QDBusConnection& bus, const QString& shell) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        shell, ObjectPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return false;
    return reply.arguments().front().toString().contains(
        QStringLiteral("<interface name=\"%1\"").arg(Interface));
}

}  // namespace

std::unique_ptr<GnomeShellWindowSystem> GnomeShellWindowSystem::open(const QDBusConnection& bus,
                                                                     Probe& probe) {
    probe = Probe{};
    if (!bus.isConnected()) {
        probe.whyNot = "there is no session bus";
        return nullptr;
    }
    const QString shell = NameOwner(bus, ShellName);
    probe.shellRunning = !shell.isEmpty();
    if (!probe.shellRunning) {
        probe.whyNot = "GNOME Shell does not run on the session bus";
        return nullptr;
    }
    probe.extensionActive = ExtensionServes(bus, shell);
    if (!probe.extensionActive) {
        probe.whyNot = std::string(
                           "Nixer's GNOME Shell extension is not active; enable it with "
                           "\"gnome-extensions enable ") +
                       ExtensionUuid + "\", then log out and back in";
        return nullptr;
    }
    return std::unique_ptr<GnomeShellWindowSystem>(new GnomeShellWindowSystem(bus, shell));
}

std::optional<std::vector<TopLevelWindow>> GnomeShellWindowSystem::topLevelWindows() {
    m_budget.restart();
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_shell, ObjectPath, Interface, QStringLiteral("List"));
    const auto start = WaitBudget::Clock::now();
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_budget.leftMs());
    m_budget.charge(start);
    std::vector<TopLevelWindow> windows;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a(ts)")) {
        // The shell restarted or the extension was switched off while Nixer ran.
        if (!m_saidLost) {
            std::fprintf(
                stderr, "nixer: GNOME Shell did not list the windows: %s\n",
                qPrintable(reply.errorMessage().isEmpty() ? reply.signature() : reply.errorMessage()));
            m_saidLost = true;
        }
        return std::nullopt;
    }
    const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 id = 0;
        QString title;
        list.beginStructure();
        list >> id >> title;
        list.endStructure();
        windows.push_back({id, title.toStdString()});
    }
    list.endArray();
    return windows;
}

void GnomeShellWindowSystem::postClose(WindowId window) {
    m_pending.push_back(window);
}

CloseReport GnomeShellWindowSystem::flush() {
    // Every request goes out before any answer is awaited: one round trip for the sweep, bounded
    // by what is left of its time. Only the shell's answer says a window was asked; "not asked"
    // means the window has gone, may not be closed or no longer carries the text.
    CloseReport report;
    if (m_pending.empty()) return report;
    const auto start = WaitBudget::Clock::now();
    std::vector<std::pair<WindowId, QDBusPendingCall>> calls;
    for (WindowId window : m_pending) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(m_shell, ObjectPath, Interface, QStringLiteral("Close"));
        call << static_cast<qulonglong>(window);
        if (m_budget.spent()) {
            report.failed.push_back({window, "GNOME Shell's time in this sweep was spent"});
        } else {
            calls.emplace_back(window, m_bus.asyncCall(call, m_budget.leftMs()));
        }
    }
    m_pending.clear();
    for (auto& [window, call] : calls) {
        call.waitForFinished();
        const QDBusMessage reply = call.reply();
        if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String("b")) {
            if (reply.arguments().front().toBool()) report.asked.push_back(window);
        } else {
            const QString why = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
            report.failed.push_back({window, "GNOME Shell did not answer: " + why.toStdString()});
        }
    }
    m_budget.charge(start);
    return report;
}

}  // namespace nixer
