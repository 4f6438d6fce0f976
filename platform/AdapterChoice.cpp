#include "AdapterChoice.h"

namespace nixer {

AdapterChoice ChooseAdapters(const SessionOffer& offer) {
    AdapterChoice choice;
    choice.keysAtFirstFocus = offer.waylandDisplay;
    if (offer.waylandDisplay && offer.foreignToplevel) {
        choice.windows = WindowAdapter::Wayland;
        return choice;
    }
    if (offer.waylandDisplay && offer.kwinScripting) {
        choice.windows = WindowAdapter::KWin;
        return choice;
    }
    if (offer.waylandDisplay && offer.gnomeShell && offer.gnomeExtension) {
        choice.windows = WindowAdapter::GnomeShell;
        return choice;
    }
    choice.windows = offer.x11Display ? WindowAdapter::X11 : WindowAdapter::None;
    choice.nativeWaylandUnreachable = offer.waylandDisplay;
    choice.enableGnomeExtension = offer.waylandDisplay && offer.gnomeShell;
    return choice;
}

}  // namespace nixer
