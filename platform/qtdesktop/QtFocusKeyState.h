#pragma once

#include "KeyState.h"

namespace nixer {

// Keys as Qt's platform plugin last learned them. On Wayland the compositor tells a client the
// keys held only when its window gets the keyboard focus, so nothing is known at start.
class QtFocusKeyState final : public KeyState {
public:
    bool shiftHeld() override;
    bool controlHeld() override;
    bool knownAtStart() const override { return false; }
};

}  // namespace nixer
