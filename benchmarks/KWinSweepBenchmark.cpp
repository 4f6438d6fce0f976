// Times the KWin adapter's sweep (every window with its caption through one script run, the
// matching ones asked to close through a second) over many toplevels of one client on a
// headless KWin. The client ignores close requests, so each repetition sweeps the same windows.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "HeadlessKWin.h"
#include "KWinWindowSystem.h"
#include "Wait.h"

namespace {

using namespace nixer::bench;

bool RunRow(int count) {
    nixer::test::HeadlessKWin kwin;
    if (!kwin.failure().empty()) {
        std::fprintf(stderr, "%s\n", kwin.failure().c_str());
        return false;
    }
    nixer::test::ChildProcess client({nixer::test::HeadlessKWin::program(NIXER_MANY_TOPLEVELS),
                                      std::to_string(count), std::to_string(MatchEvery)},
                                     kwin.clientEnvironment(), kwin.runtimeDir() + "/client.log");

    nixer::KWinWindowSystem::Probe probe;
    auto windows = nixer::KWinWindowSystem::open({kwin.busAddress(), kwin.runtimeDir()}, probe);
    if (!windows) {
        std::fprintf(stderr, "%s\n", probe.whyNot.c_str());
        return false;
    }
    if (!WaitForToplevels(*windows, count, "KWin")) return false;

    std::vector<double> listTimes;
    for (int i = 0; i <= Repeats; ++i) {
        const auto start = Clock::now();
        windows->topLevelWindows();
        if (i > 0) listTimes.push_back(Milliseconds(Clock::now() - start));
    }

    SilentView view;
    std::vector<double> sweepTimes;
    std::int32_t closed = 0;
    for (int i = 0; i <= Repeats; ++i) {
        const auto start = Clock::now();
        nixer::SweepBrowserWindows(*windows, view, view, closed);
        const auto elapsed = Clock::now() - start;
        if (i == 0) continue;  // the first pass warms caches on both sides
        sweepTimes.push_back(Milliseconds(elapsed));
    }
    const std::size_t listed = windows->topLevelWindows().value().size();

    std::printf("| %9d | %6zu | %7d | %10.1f | %12.1f |\n", count, listed, closed, Median(sweepTimes),
                Median(listTimes));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!nixer::test::HeadlessKWin::becomeDesktopUser({NIXER_MANY_TOPLEVELS})) {
        std::fprintf(stderr, "cannot switch to the user nobody\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    std::printf("KWin sweep on headless KWin, median of %d runs; every %dth toplevel matches.\n", Repeats,
                MatchEvery);
    std::printf("| toplevels | listed | matched | sweep (ms) | listing (ms) |\n");
    std::printf("|----------:|-------:|--------:|-----------:|-------------:|\n");
    bool ok = true;
    for (const int count : {100, 1000}) ok = RunRow(count) && ok;
    return ok ? 0 : 1;
}
