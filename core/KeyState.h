#pragma once

namespace nixer {

// The keyboard's modifier state at the moment of asking.
class KeyState {
public:
    KeyState() = default;
    virtual ~KeyState() = default;
    KeyState(const KeyState&) = delete;
    KeyState& operator=(const KeyState&) = delete;

    virtual bool shiftHeld() = 0;
    virtual bool controlHeld() = 0;
};

}  // namespace nixer
