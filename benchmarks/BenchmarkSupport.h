#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "Notices.h"
#include "Wait.h"

// What every sweep benchmark shares: one window in ten matches, each figure is a median of five.
namespace nixer::bench {

using Clock = std::chrono::steady_clock;

inline constexpr int MatchEvery = 10;
inline constexpr int Repeats = 5;

// The sweep's log and status go nowhere, so only the sweep itself is timed.
class SilentView final : public SweepView, public Notices {
public:
    void appendLogLine(const std::string&) override {}
    void setStatusText(const std::string&) override {}
    void sweepEnded() override {}
    void showError(const std::string&, const std::string&) override {}
    void tell(const std::string&) override {}
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The window counts a front end's share of a sweep is timed at, every window matching.
inline constexpr int FrontEndCounts[] = {100, 1000, 10000};

inline std::vector<TopLevelWindow> MatchingWindows(int count) {
    std::vector<TopLevelWindow> windows;
    for (int i = 0; i < count; ++i) {
        windows.push_back(
            {static_cast<WindowId>(i + 1), "Page " + std::to_string(i) + " - Microsoft Internet Explorer"});
    }
    return windows;
}

// Times a front end's share of one sweep over `count` matching windows: `run(count)` gives the
// milliseconds from the sweep's start until the window has handled all it was left (its repaints
// included). Prints the median and range of five runs after a warm-up as a table row.
template <class Run>
void PrintFrontEndRow(int count, Run run) {
    std::vector<double> times;
    for (int i = 0; i <= Repeats; ++i) {
        const double ms = run(count);
        if (i > 0) times.push_back(ms);
    }
    std::printf("| %6d | %10.1f ms | %.1f–%.1f ms |\n", count, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
    std::fflush(stdout);
}

inline void PrintFrontEndHeader(const char* frontEnd) {
    std::printf(
        "The %s main window's share of one sweep, every window matching: from the sweep's start until\n"
        "the window has handled everything it was left, repaints included; median of %d after a warm-up\n\n"
        "| windows | until the window answers | range |\n|--:|--:|--:|\n",
        frontEnd, Repeats);
    std::fflush(stdout);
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
