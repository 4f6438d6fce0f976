#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "DesktopAdapters.h"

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

// Opens one adapter: sets in `offer` what it found of the session, and returns its window list
// (with its own key state, where it has one), or no list with the reason in `whyNot`.
using AdapterAttempt = std::function<DesktopAdapters(SessionOffer& offer, std::string& whyNot)>;

struct BuiltAdapter {
    WindowAdapter adapter;
    AdapterAttempt attempt;
};

// The name NIXER_WINDOW_SYSTEM gives an adapter ("x11", "wayland", "kwin", "gnome"), and the
// adapter a name gives; nullopt for a name no adapter has.
std::string_view WindowSystemName(WindowAdapter adapter);
std::optional<WindowAdapter> WindowSystemNamed(std::string_view name);

struct OpenedDesktop {
    AdapterChoice choice;
    // The chosen adapter's list, null when there is none; keys only where the adapter has its own.
    DesktopAdapters adapters;
};

// Tries the adapters `built` in the order ChooseAdapters prefers them, each only while its list
// could still be the one chosen, and keeps the chosen one. `named` (NIXER_WINDOW_SYSTEM, may be
// null or empty) is tried first; when it names no adapter, or its adapter cannot be opened, that
// is said and the choice is made as without it. `say` gets each line for stderr.
OpenedDesktop OpenChosenAdapters(std::span<const BuiltAdapter> built, SessionOffer offer, const char* named,
                                 const std::function<void(const std::string&)>& say);

}  // namespace nixer
