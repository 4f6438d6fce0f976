#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "Wait.h"

// What every sweep benchmark shares: one window in ten matches, each figure is a median of five.
namespace nixer::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int MatchEvery = 10;
inline constexpr int Repeats = 5;

// The sweep's log and status go nowhere, so only the sweep itself is timed.
class SilentView final : public SweepView {
public:
    void appendLogLine(const std::string&) override {}
    void setStatusText(const std::string&) override {}
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Waits, at most five minutes, until `windows` lists `count` toplevels; says so on stderr when
// `desktop` did not map them in time.
inline bool WaitForToplevels(WindowSystem& windows, int count, const char* desktop) {
    const bool all = test::WaitUntil(
        [&] {
            return windows.topLevelWindows().value_or(std::vector<TopLevelWindow>{}).size() >=
                   static_cast<std::size_t>(count);
        },
        std::chrono::minutes(5));
    if (!all) std::fprintf(stderr, "%s did not map %d toplevels in time\n", desktop, count);
    return all;
}

}  // namespace nixer::bench
