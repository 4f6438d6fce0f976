#pragma once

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

}  // namespace nixer
