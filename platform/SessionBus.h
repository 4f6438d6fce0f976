#pragma once

#include <string>

namespace nixer {

// The session bus the session itself publishes: DBUS_SESSION_BUS_ADDRESS, else the user bus in
// `runtimeDir`; empty when there is neither. Left to find one itself, libdbus would start a bus of
// its own (dbus-launch's autolaunch on X11), which no desktop is on and which outlives Nixer.
std::string PublishedSessionBus(const std::string& runtimeDir);

}  // namespace nixer
