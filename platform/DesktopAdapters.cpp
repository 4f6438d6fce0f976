#include "DesktopAdapters.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "AdapterChoice.h"
#include "NullDesktop.h"
#include "QtFocusKeyState.h"
#ifdef NIXER_WITH_X11
#include "X11Desktop.h"
#endif
#ifdef NIXER_WITH_WAYLAND
#include "WaylandWindowSystem.h"
#endif
#ifdef NIXER_WITH_KWIN
#include "KWinWindowSystem.h"
#endif
#ifdef NIXER_WITH_GNOME
#include "GnomeShellWindowSystem.h"
#endif

namespace nixer {

namespace {

bool EnvironmentNames(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

DesktopAdapters CreateDesktopAdapters() {
    SessionOffer offer;
    std::string waylandWhy = "Nixer was built without Wayland support";
    std::string x11Why = "Nixer was built without X11 support";
    std::string gnomeWhy;

#ifdef NIXER_WITH_WAYLAND
    std::unique_ptr<WaylandWindowSystem> wayland;
    // Qt has already taken a WAYLAND_SOCKET handed to this process; only a named display is shared.
    if (EnvironmentNames("WAYLAND_DISPLAY")) {
        WaylandWindowSystem::Probe probe;
        wayland = WaylandWindowSystem::open(nullptr, probe);
        offer.waylandDisplay = probe.displayReached;
        offer.foreignToplevel = probe.protocolOffered;
        waylandWhy = probe.whyNot;
    } else {
        waylandWhy = "WAYLAND_DISPLAY is not set";
    }
#else
    offer.waylandDisplay = EnvironmentNames("WAYLAND_DISPLAY");
#endif

#ifdef NIXER_WITH_KWIN
    // KWin lists its windows to no ordinary client, but a script it is handed reaches every one.
    std::unique_ptr<KWinWindowSystem> kwin;
    if (offer.waylandDisplay && !offer.foreignToplevel) {
        KWinWindowSystem::Probe probe;
        kwin = KWinWindowSystem::open({}, probe);
        offer.kwinScripting = probe.kwinReached;
        if (!kwin) waylandWhy += "; " + probe.whyNot;
    }
#endif

#ifdef NIXER_WITH_GNOME
    std::unique_ptr<GnomeShellWindowSystem> gnome;
    // Mutter offers no window list to clients; GNOME Shell lists them through Nixer's extension.
    if (offer.waylandDisplay && !offer.foreignToplevel && !offer.kwinScripting) {
        GnomeShellWindowSystem::Probe probe;
        gnome = GnomeShellWindowSystem::open(QDBusConnection::sessionBus(), probe);
        offer.gnomeShell = probe.shellRunning;
        offer.gnomeExtension = probe.extensionActive;
        gnomeWhy = probe.whyNot;
    }
#endif

    std::optional<X11Desktop> x11;
#ifdef NIXER_WITH_X11
    // The desktop's own list already holds the XWayland windows; X is asked only without one.
    if (!offer.foreignToplevel && !offer.kwinScripting && !offer.gnomeExtension) {
        x11 = OpenX11Desktop(x11Why);
        offer.x11Display = x11.has_value();
    }
#endif

    const AdapterChoice choice = ChooseAdapters(offer);
    if (choice.nativeWaylandUnreachable) {
        std::fprintf(stderr, "nixer: native Wayland windows cannot be reached on this desktop: %s\n",
                     choice.enableGnomeExtension ? gnomeWhy.c_str() : waylandWhy.c_str());
    }

    DesktopAdapters adapters;
    switch (choice.windows) {
#ifdef NIXER_WITH_WAYLAND
        case WindowAdapter::Wayland:
            adapters.windows = std::move(wayland);
            break;
#endif
#ifdef NIXER_WITH_KWIN
        case WindowAdapter::KWin:
            adapters.windows = std::move(kwin);
            break;
#endif
#ifdef NIXER_WITH_GNOME
        case WindowAdapter::GnomeShell:
            adapters.windows = std::move(gnome);
            break;
#endif
#ifdef NIXER_WITH_X11
        case WindowAdapter::X11:
            adapters.windows = std::move(x11->windows);
            adapters.keys = std::move(x11->keys);
            break;
#endif
        default:
            std::fprintf(stderr, "nixer: no windows can be swept: %s\n",
                         offer.waylandDisplay ? waylandWhy.c_str() : x11Why.c_str());
            adapters.windows = std::make_unique<NullWindowSystem>();
            adapters.keys = std::make_unique<NullKeyState>();
            break;
    }
    if (choice.keysAtFirstFocus) adapters.keys = std::make_unique<QtFocusKeyState>();
    return adapters;
}

}  // namespace nixer
