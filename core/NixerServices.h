#pragma once

#include <string>

#include "AddressOpener.h"
#include "FileStore.h"
#include "KeyState.h"
#include "WindowSystem.h"

namespace nixer {

// The outside systems the windows work with; the program supplies real adapters, tests fakes.
struct NixerServices {
    WindowSystem& windows;
    KeyState& keys;
    FileStore& files;
    AddressOpener& opener;
    std::string settingsPath;  // full path of Nixer.ini
};

}  // namespace nixer
