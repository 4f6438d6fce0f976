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
    // False where a program learns the keys only once its window has the keyboard focus
    // (Wayland): the keys held at start are then those asked at the first focus.
    virtual bool knownAtStart() const { return true; }
};

}  // namespace nixer
