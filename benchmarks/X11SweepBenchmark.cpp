// Times one listing sweep of the X11 adapter (every top-level window with its title, matched
// against the browser's title text, nothing closed) next to `xdotool search --name` over the
// same windows, and counts the X round trips a sweep takes. A floor row times what the X server
// itself needs for any such listing: the root's children and one pipelined GetProperty each.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "ConstDef.h"
#include "TestClient.h"
#include "Wait.h"
#include "WindowManager.h"
#include "X11Connection.h"
#include "X11Reply.h"
#include "X11WindowSystem.h"
#include "XProbe.h"
#include "XServer.h"

namespace {

using namespace nixer::bench;
using nixer::test::ChildProcess;

// The root's children and one GetProperty (_NET_WM_NAME) each, all sent before any reply is
// taken and taken in order: two round trips and nothing else. Gives the number of children.
std::size_t FloorListing(const nixer::X11Connection& connection) {
    xcb_connection_t* c = connection.get();
    const nixer::X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, connection.root()), nullptr));
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const auto count = static_cast<std::size_t>(xcb_query_tree_children_length(tree.get()));
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        cookies.push_back(xcb_get_property(c, 0, children[i], connection.atom(nixer::X11Atom::NetWmName),
                                           connection.atom(nixer::X11Atom::Utf8String), 0, 256));
    }
    for (const xcb_get_property_cookie_t cookie : cookies) {
        const nixer::X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    }
    return count;
}

struct Row {
    int windows;
    bool windowManager;
};

bool RunRow(const Row& row) {
    nixer::test::XServer server;
    std::unique_ptr<nixer::test::WindowManager> windowManager;
    if (row.windowManager) windowManager = std::make_unique<nixer::test::WindowManager>(server.display());
    nixer::test::TestClient client(NIXER_TEST_CLIENT, server.display(),
                                   {"--generate", std::to_string(row.windows), std::to_string(MatchEvery)});
    if (row.windowManager) {
        nixer::test::XProbe probe(server.display());
        // openbox frames windows one by one; many take a while.
        const bool managed = nixer::test::WaitUntil(
            [&] { return probe.clientList().size() >= static_cast<std::size_t>(row.windows); },
            std::chrono::minutes(5));
        if (!managed) {
            std::fprintf(stderr, "openbox did not manage %d windows in time\n", row.windows);
            return false;
        }
    }

    std::string whyNot;
    auto connection = nixer::X11Connection::open(server.display(), whyNot);
    if (!connection) {
        std::fprintf(stderr, "%s\n", whyNot.c_str());
        return false;
    }
    nixer::X11WindowSystem windows(connection);

    std::vector<double> sweepTimes;
    std::size_t matched = 0;
    std::size_t listed = 0;
    std::uint64_t roundTrips = 0;
    std::vector<double> floorTimes;
    std::size_t floorListed = 0;
    for (int i = 0; i <= Repeats; ++i) {
        const std::uint64_t before = connection->roundTrips();
        const auto start = Clock::now();
        const std::vector<nixer::TopLevelWindow> all = windows.topLevelWindows().value();
        std::size_t found = 0;
        for (const nixer::TopLevelWindow& w : all) {
            if (nixer::CutTitle(w.title).find(nixer::ConstDef::WindowMatchText) != std::string::npos) ++found;
        }
        const auto elapsed = Clock::now() - start;
        // Right after the sweep, so both meet the same load on a busy machine.
        const auto floorStart = Clock::now();
        floorListed = FloorListing(*connection);
        const auto floorElapsed = Clock::now() - floorStart;
        if (i == 0) continue;  // the first pass warms caches on both sides
        sweepTimes.push_back(Milliseconds(elapsed));
        floorTimes.push_back(Milliseconds(floorElapsed));
        matched = found;
        listed = all.size();
        roundTrips = connection->roundTrips() - before;
    }

    std::vector<double> xdotoolTimes;
    std::size_t xdotoolMatched = 0;
    for (int i = 0; i < Repeats; ++i) {
        const auto start = Clock::now();
        ChildProcess xdotool({"xdotool", "search", "--name", std::string(nixer::ConstDef::WindowMatchText)},
                             server.display(), true);
        std::size_t lines = 0;
        while (xdotool.readLine(std::chrono::minutes(5))) ++lines;
        xdotool.waitExit(std::chrono::minutes(1));
        xdotoolTimes.push_back(Milliseconds(Clock::now() - start));
        xdotoolMatched = lines;
    }

    const double sweep = Median(sweepTimes);
    const double search = Median(xdotoolTimes);
    const char* wmName = row.windowManager ? "openbox" : "none";
    std::printf("| %7d | %-7s | nixer | %6zu | %9zu / %-7zu | %9.2f | %12.2f | %6.1fx | %11llu |\n",
                row.windows, wmName, listed, matched, xdotoolMatched, sweep, search, search / sweep,
                static_cast<unsigned long long>(roundTrips));
    std::printf("| %7d | %-7s | floor | %6zu | %19s | %9.2f | %12s | %7s | %11d |\n", row.windows, wmName,
                floorListed, "", Median(floorTimes), "", "", 2);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main() {
    std::printf("Listing sweep (nothing closed), median of %d runs; every %dth window matches.\n", Repeats,
                MatchEvery);
    std::printf("Floor: the root's children and one pipelined GetProperty each, nothing else.\n");
    std::printf(
        "| windows | WM      | what  | listed | match nixer/xdotool | time (ms) | xdotool (ms) | speedup | "
        "round trips |\n");
    std::printf(
        "|--------:|---------|-------|-------:|--------------------:|----------:|-------------:|--------:|---"
        "---------:|\n");
    bool ok = true;
    for (const Row& row : {Row{100, true}, Row{1000, true}, Row{5000, false}}) ok = RunRow(row) && ok;
    return ok ? 0 : 1;
}
