#include "Win32KeyState.h"

#include <windows.h>

namespace nixer {

namespace {

// Held when the most significant bit is set; the low bit (pressed since the last call) is no
// indication of the key's state now.
bool Held(int virtualKey) {
    return (static_cast<unsigned short>(GetAsyncKeyState(virtualKey)) & 0x8000U) != 0;
}

}  // namespace

bool Win32KeyState::shiftHeld() {
    return Held(VK_SHIFT);
}

bool Win32KeyState::controlHeld() {
    return Held(VK_CONTROL);
}

}  // namespace nixer
