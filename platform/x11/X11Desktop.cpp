#include "X11Desktop.h"

#include <cstdlib>

#include "X11Connection.h"
#include "X11KeyState.h"
#include "X11WindowSystem.h"

namespace nixer {

std::optional<X11Desktop> OpenX11Desktop(std::string& whyNot) {
    const char* display = std::getenv("DISPLAY");
    std::shared_ptr<X11Connection> connection = X11Connection::open(display ? display : "", whyNot);
    if (!connection) return std::nullopt;
    return X11Desktop{std::make_unique<X11WindowSystem>(connection),
                      std::make_unique<X11KeyState>(connection)};
}

}  // namespace nixer
