/*
 * Opens or borrows one X connection and builds the window list and the key state over it, handing
 * both the same shared_ptr.
 */
#include "X11Desktop.h"

#include <cstdlib>

#include "X11Connection.h"
#include "X11KeyState.h"
#include "X11WindowSystem.h"

namespace nixer {

namespace {

std::optional<X11Desktop> DesktopOver(const std::shared_ptr<X11Connection>& connection) {
    // A null connection has already left its reason in `whyNot`.
    if (!connection) return std::nullopt;
    return X11Desktop{std::make_unique<X11WindowSystem>(connection),
                      std::make_unique<X11KeyState>(connection)};
}

}  // namespace

std::optional<X11Desktop> OpenX11Desktop(std::string& whyNot) {
    const char* display = std::getenv("DISPLAY");
    // getenv gives null when DISPLAY is unset, and a std::string must not be built from null.
    return DesktopOver(X11Connection::open(display ? display : "", whyNot));
}

std::optional<X11Desktop> ShareX11Desktop(xcb_connection_t* connection, int screenNumber,
                                          const std::string& displayName, std::string& whyNot) {
    return DesktopOver(X11Connection::borrow(connection, screenNumber, displayName, whyNot));
}

}  // namespace nixer
