#pragma once

#include <chrono>
#include <thread>

namespace nixer::test {

// How long a test waits for the X server, a window manager or a client before it fails.
inline constexpr std::chrono::milliseconds DefaultWaitBound{10000};

// Polls `condition` until it holds or `bound` passes; whether it held.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds bound = DefaultWaitBound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace nixer::test
