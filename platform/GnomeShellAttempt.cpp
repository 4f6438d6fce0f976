#include <QDBusConnection>

#include "AdapterAttempts.h"
#include "GnomeShellWindowSystem.h"

namespace nixer {

// Mutter offers no window list to clients; GNOME Shell lists them through Nixer's extension.
DesktopAdapters AttemptGnomeShell(SessionOffer& offer, std::string& whyNot) {
    GnomeShellWindowSystem::Probe probe;
    DesktopAdapters opened{GnomeShellWindowSystem::open(QDBusConnection::sessionBus(), probe), nullptr};
    offer.gnomeShell = probe.shellRunning;
    offer.gnomeExtension = probe.extensionActive && opened.windows;
    whyNot = probe.whyNot;
    return opened;
}

}  // namespace nixer
