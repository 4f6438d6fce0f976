#include <QDBusConnection>
#include <cstdlib>

#include "AdapterAttempts.h"
#include "GnomeShellWindowSystem.h"
#include "SessionBus.h"

namespace nixer {

// Mutter offers no window list to clients; GNOME Shell lists them through Nixer's extension.
DesktopAdapters AttemptGnomeShell(SessionOffer& offer, std::string& whyNot) {
    GnomeShellWindowSystem::Probe probe;
    // Only the bus the session publishes: one libdbus would start on its own holds no GNOME Shell
    // and outlives Nixer.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string address = PublishedSessionBus(runtime ? runtime : "");
    const QDBusConnection bus =
        address.empty()
            ? QDBusConnection(QString())
            : QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("nixer-gnome"));
    DesktopAdapters opened{GnomeShellWindowSystem::open(bus, probe), nullptr};
    offer.gnomeShell = probe.shellRunning;
    offer.gnomeExtension = probe.extensionActive && opened.windows;
    whyNot = probe.whyNot;
    return opened;
}

}  // namespace nixer
