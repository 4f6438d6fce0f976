#include "AdapterAttempts.h"
#include "X11Desktop.h"

namespace nixer {

DesktopAdapters AttemptX11(SessionOffer& offer, std::string& whyNot) {
    std::optional<X11Desktop> x11 = OpenX11Desktop(whyNot);
    offer.x11Display = x11.has_value();
    if (!x11) return {};
    return {std::move(x11->windows), std::move(x11->keys)};
}

}  // namespace nixer
