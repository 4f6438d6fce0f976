#pragma once

namespace nixer {

// What the desktop session offers Nixer, as found at start.
struct SessionOffer {
    bool waylandDisplay = false;   // a Wayland compositor answers
    bool foreignToplevel = false;  // and lists its toplevels, XWayland ones included
    bool x11Display = false;       // an X server (XWayland on a Wayland desktop) answers
    bool kwinScripting = false;    // KWin is on the session bus and takes scripts from Nixer
    bool gnomeShell = false;       // GNOME Shell runs the session
    bool gnomeExtension = false;   // and Nixer's extension in it lists its windows
};

enum class WindowAdapter { Wayland, KWin, GnomeShell, X11, None };

struct AdapterChoice {
    WindowAdapter windows = WindowAdapter::None;
    // On Wayland the keys can be read only once Nixer's window has the focus.
    bool keysAtFirstFocus = false;
    // A Wayland desktop whose native windows stay out of reach; said once on stderr.
    bool nativeWaylandUnreachable = false;
    // GNOME on Wayland without Nixer's extension: the warning says how to enable it.
    bool enableGnomeExtension = false;
};

// On Wayland the desktop's own list, where one is offered (the wlroots compositor's, KWin's, or
// GNOME Shell's through Nixer's extension, in that order), is the only one used: it already holds
// the XWayland windows, and no window may be asked twice.
AdapterChoice ChooseAdapters(const SessionOffer& offer);

}  // namespace nixer
