#include <cstdlib>

#include "AdapterAttempts.h"
#include "KWinWindowSystem.h"
#include "SessionBus.h"

namespace nixer {

// KWin lists its windows to no ordinary client, but a script it is handed reaches every one.
DesktopAdapters AttemptKWin(SessionOffer& offer, std::string& whyNot) {
    KWinWindowSystem::Probe probe;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    DesktopAdapters opened{KWinWindowSystem::open({PublishedSessionBus(runtime ? runtime : ""), {}}, probe),
                           nullptr};
    // A KWin that answers but cannot be handed the script lists nothing.
    offer.kwinScripting = probe.kwinReached && opened.windows;
    whyNot = probe.whyNot;
    return opened;
}

}  // namespace nixer
