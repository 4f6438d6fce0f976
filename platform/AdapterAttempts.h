#pragma once

#include <string>
#include <vector>

#include "AdapterChoice.h"

namespace nixer {

// One attempt per adapter, each in <Name>Attempt.cpp beside this header, all of the shape of
// AdapterAttempt. The build compiles those of the adapters it has.
DesktopAdapters AttemptWayland(SessionOffer& offer, std::string& whyNot);
DesktopAdapters AttemptKWin(SessionOffer& offer, std::string& whyNot);
DesktopAdapters AttemptGnomeShell(SessionOffer& offer, std::string& whyNot);
DesktopAdapters AttemptX11(SessionOffer& offer, std::string& whyNot);

// The adapters this build has, from a list the build writes.
std::vector<BuiltAdapter> BuiltAdapters();

}  // namespace nixer
