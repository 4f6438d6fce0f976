#include "DesktopAdapters.h"

#include <cstdio>
#include <string>

#include "NullDesktop.h"
#ifdef NIXER_WITH_X11
#include "x11/X11Desktop.h"
#endif

namespace nixer {

DesktopAdapters CreateDesktopAdapters() {
    std::string why = "Nixer was built without a window-system adapter";
#ifdef NIXER_WITH_X11
    if (auto x11 = OpenX11Desktop(why)) return std::move(*x11);
#endif
    std::fprintf(stderr, "nixer: no windows can be swept: %s\n", why.c_str());
    return DesktopAdapters{std::make_unique<NullWindowSystem>(), std::make_unique<NullKeyState>()};
}

}  // namespace nixer
