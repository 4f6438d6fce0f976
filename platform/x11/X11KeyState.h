#pragma once

#include <cstdint>
#include <memory>

#include "KeyState.h"
#include "X11Connection.h"

namespace nixer {

// Shift and Control as the X server sees them right now.
class X11KeyState final : public KeyState {
public:
    explicit X11KeyState(std::shared_ptr<X11Connection> connection);

    bool shiftHeld() override;
    bool controlHeld() override;

private:
    // The modifier mask of the core pointer, or 0 when the server cannot be asked.
    std::uint16_t modifiers();

    std::shared_ptr<X11Connection> m_connection;
};

}  // namespace nixer
