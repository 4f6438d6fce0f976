#include "AdapterAttempts.h"
#include "KWinWindowSystem.h"

namespace nixer {

// KWin lists its windows to no ordinary client, but a script it is handed reaches every one.
DesktopAdapters AttemptKWin(SessionOffer& offer, std::string& whyNot) {
    KWinWindowSystem::Probe probe;
    DesktopAdapters opened{KWinWindowSystem::open({}, probe), nullptr};
    // A KWin that answers but cannot be handed the script lists nothing.
    offer.kwinScripting = probe.kwinReached && opened.windows;
    whyNot = probe.whyNot;
    return opened;
}

}  // namespace nixer
