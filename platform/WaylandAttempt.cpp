/*
 * Tries Wayland's window list: with no named display it stops before opening anything, otherwise
 * the probe's findings overwrite the offer. The keys stay null for CreateDesktopAdapters to fill.
 */
#include "AdapterAttempts.h"
#include "WaylandWindowSystem.h"

namespace nixer {

DesktopAdapters AttemptWayland(SessionOffer& offer, std::string& whyNot) {
    if (!offer.waylandDisplay) {
        whyNot = "WAYLAND_DISPLAY is not set";
        return {};
    }
    WaylandWindowSystem::Probe probe;
    DesktopAdapters opened{WaylandWindowSystem::open(nullptr, probe), nullptr};
    offer.waylandDisplay = probe.displayReached;
    offer.foreignToplevel = probe.protocolOffered && opened.windows;
    whyNot = probe.whyNot;
    return opened;
}

}  // namespace nixer
