#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "KeyState.h"
#include "WindowSystem.h"

namespace nixer {

// The window list and the key state of one X display; they share its connection.
struct X11Desktop {
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<KeyState> keys;
};

// Connects to the X display named by DISPLAY on a connection of Nixer's own. nullopt, with
// the reason in `whyNot`, when there is no display to reach.
std::optional<X11Desktop> OpenX11Desktop(std::string& whyNot);

// The same over a connection the toolkit opened to its display and keeps, so that a run holds one
// connection to the X server, not two. `displayName` names that display, `screenNumber` its screen.
std::optional<X11Desktop> ShareX11Desktop(xcb_connection_t* connection, int screenNumber,
                                          const std::string& displayName, std::string& whyNot);

}  // namespace nixer
