#pragma once

#include <memory>

#include "KeyState.h"
#include "WindowSystem.h"

namespace nixer {

// The window list and the key state of one desktop session; they share its connection.
struct DesktopAdapters {
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<KeyState> keys;
};

// Picks the adapters for the session Nixer runs in, falling back to ones that find no
// windows and hold no keys, after saying why once on stderr.
DesktopAdapters CreateDesktopAdapters();

}  // namespace nixer
