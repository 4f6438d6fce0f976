// Times the Wayland adapter's sweep (every toplevel with its title, the matching ones asked to
// close) over many toplevels of one client on a headless sway. The client ignores close
// requests, so each repetition sweeps the same windows.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "HeadlessSway.h"
#include "Wait.h"
#include "WaylandWindowSystem.h"

namespace {

using namespace nixer::bench;

bool RunRow(int count) {
    // Floating, so sway need not tile a thousand windows into slivers.
    nixer::test::HeadlessSway sway("for_window [app_id=\"nixer-bench\"] floating enable");
    if (!sway.failure().empty()) {
        std::fprintf(stderr, "%s\n", sway.failure().c_str());
        return false;
    }
    std::vector<std::string> env = sway.clientEnvironment();
    nixer::test::ChildProcess client(
        {NIXER_MANY_TOPLEVELS, std::to_string(count), std::to_string(MatchEvery)}, env,
        sway.runtimeDir() + "/client.log");

    nixer::WaylandWindowSystem::Probe probe;
    auto windows = nixer::WaylandWindowSystem::open(sway.waylandDisplay().c_str(), probe);
    if (!windows) {
        std::fprintf(stderr, "%s\n", probe.whyNot.c_str());
        return false;
    }
    if (!WaitForToplevels(*windows, count, "sway")) return false;

    std::vector<double> connectTimes;
    for (int i = 0; i < Repeats; ++i) {
        const auto start = Clock::now();
        auto fresh = nixer::WaylandWindowSystem::open(sway.waylandDisplay().c_str(), probe);
        connectTimes.push_back(Milliseconds(Clock::now() - start));
    }

    SilentView view;
    std::vector<double> sweepTimes;
    std::int32_t closed = 0;
    std::size_t listed = 0;
    for (int i = 0; i <= Repeats; ++i) {
        const auto start = Clock::now();
        nixer::SweepBrowserWindows(*windows, view, view, closed);
        const auto elapsed = Clock::now() - start;
        if (i == 0) continue;  // the first pass warms caches on both sides
        sweepTimes.push_back(Milliseconds(elapsed));
    }
    listed = windows->topLevelWindows().value().size();

    std::printf("| %9d | %6zu | %7d | %10.2f | %23.2f |\n", count, listed, closed, Median(sweepTimes),
                Median(connectTimes));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main() {
    std::printf("Wayland sweep on headless sway, median of %d runs; every %dth toplevel matches.\n", Repeats,
                MatchEvery);
    std::printf("| toplevels | listed | matched | sweep (ms) | connect + snapshot (ms) |\n");
    std::printf("|----------:|-------:|--------:|-----------:|------------------------:|\n");
    bool ok = true;
    for (const int count : {100, 1000}) ok = RunRow(count) && ok;
    return ok ? 0 : 1;
}
