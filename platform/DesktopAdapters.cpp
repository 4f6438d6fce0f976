#include "DesktopAdapters.h"

#include <cstdio>
#include <cstdlib>

#include "AdapterAttempts.h"
#include "NullDesktop.h"
#include "QtFocusKeyState.h"

namespace nixer {

DesktopAdapters CreateDesktopAdapters() {
    SessionOffer offer;
    // Qt has already taken a WAYLAND_SOCKET handed to this process; only a named display is shared.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    offer.waylandDisplay = waylandDisplay && *waylandDisplay;

    const std::vector<BuiltAdapter> built = BuiltAdapters();
    OpenedDesktop opened =
        OpenChosenAdapters(built, offer, std::getenv("NIXER_WINDOW_SYSTEM"),
                           [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });

    DesktopAdapters adapters = std::move(opened.adapters);
    if (!adapters.windows) {
        adapters.windows = std::make_unique<NullWindowSystem>();
        adapters.keys = std::make_unique<NullKeyState>();
    }
    // Where the adapter holds no keys of its own, they are those Qt learns at the first focus.
    if (opened.choice.keysAtFirstFocus || !adapters.keys) adapters.keys = std::make_unique<QtFocusKeyState>();
    return adapters;
}

}  // namespace nixer
