#pragma once

#include <chrono>
#include <thread>

namespace nixer {

// The time a bounded wait is measured by, and the pause between two looks.
class Clock {
public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Time since some fixed moment; it never goes back.
    virtual std::chrono::milliseconds now() = 0;
    // Lets `duration` pass.
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The machine's monotonic clock.
class SteadyClock final : public Clock {
public:
    std::chrono::milliseconds now() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace nixer
