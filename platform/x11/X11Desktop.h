#pragma once

#include <optional>
#include <string>

#include "DesktopAdapters.h"

namespace nixer {

// Connects to the X display named by DISPLAY on a connection of Nixer's own. nullopt, with
// the reason in `whyNot`, when there is no display to reach.
std::optional<DesktopAdapters> OpenX11Desktop(std::string& whyNot);

}  // namespace nixer
