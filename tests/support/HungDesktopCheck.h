#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "BusPeer.h"
#include "RecordingSweepView.h"

namespace nixer::test {

// Two sweeps over a desktop whose `peer` hangs: each gives up within `bound`, ends with `status`
// and `count`, and asks the desktop again, as the peer's printed `asked` lines show.
inline void ExpectEachSweepGivesUpInTime(WindowSystem& windows, BusPeer& peer, const std::string& status,
                                         std::int32_t count, const std::vector<std::string>& asked,
                                         std::chrono::milliseconds bound) {
    for (int sweep = 1; sweep <= 2; ++sweep) {
        SCOPED_TRACE("sweep " + std::to_string(sweep));
        RecordingSweepView view;
        std::int32_t closedCount = -1;
        const auto start = std::chrono::steady_clock::now();
        SweepBrowserWindows(windows, view, view, closedCount);
        EXPECT_LT(std::chrono::steady_clock::now() - start, bound) << "the hung desktop held the sweep";
        EXPECT_EQ(view.status, status);
        EXPECT_EQ(closedCount, count);
        EXPECT_EQ(view.lines.size(), static_cast<std::size_t>(count));
        for (const std::string& line : asked) EXPECT_EQ(peer.readLine(), line) << "the desktop was not asked";
    }
}

}  // namespace nixer::test
