#pragma once

#include <algorithm>
#include <chrono>

namespace nixer {

// The time one sweep may spend waiting for a desktop that answers over a bus. Every wait of the
// sweep takes its bound from what is left and is charged what it took, so a hung desktop holds
// Nixer's window up for the whole budget at most, however many calls a sweep makes.
class WaitBudget {
public:
    using Clock = std::chrono::steady_clock;

    explicit WaitBudget(std::chrono::milliseconds total) : m_total(total), m_left(total) {}

    // A new sweep: the whole budget again.
    void restart() { m_left = m_total; }
    bool spent() const { return m_left <= Clock::duration::zero(); }
    // The bound for the next wait, in whole milliseconds; at least 1 while anything is left.
    int leftMs() const {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(m_left).count();
        return spent() ? 0 : static_cast<int>(std::max<long long>(1, ms));
    }
    // Charges the time from `start` until now as waited.
    void charge(Clock::time_point start) { m_left -= Clock::now() - start; }

private:
    Clock::duration m_total;
    Clock::duration m_left;
};

}  // namespace nixer
