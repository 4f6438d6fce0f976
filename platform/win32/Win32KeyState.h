#pragma once

#include "KeyState.h"

namespace nixer {

// The keys' physical state at the moment of asking, from GetAsyncKeyState.
class Win32KeyState final : public KeyState {
public:
    bool shiftHeld() override;
    bool controlHeld() override;
};

}  // namespace nixer
