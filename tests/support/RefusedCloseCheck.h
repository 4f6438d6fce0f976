#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "ChildProcess.h"
#include "RecordingSweepView.h"
#include "WindowListing.h"

namespace nixer::test {

// Two sweeps over a window that refuses to close and writes "close refused" to `report` each
// time it is asked: each sweep logs, counts and asks it once, and it stays.
inline void ExpectAskedAgainBySweeps(WindowSystem& windows, const std::string& title,
                                     const std::string& report, ChildProcess& window,
                                     std::chrono::milliseconds bound) {
    for (int sweep = 1; sweep <= 2; ++sweep) {
        SCOPED_TRACE(sweep);
        RecordingSweepView view;
        std::int32_t closedCount = -1;
        SweepBrowserWindows(windows, view, view, closedCount);
        EXPECT_EQ(closedCount, 1);
        EXPECT_EQ(view.lines, std::vector<std::string>{LogLine(title)});
        // The window's own word that it was asked, and refused.
        std::string expected;
        for (int i = 0; i < sweep; ++i) expected += "close refused\n";
        EXPECT_TRUE(WaitUntil([&] { return ReadIfThere(report) == expected; }, bound)) << ReadIfThere(report);
        EXPECT_TRUE(window.running());
        EXPECT_TRUE(Listed(windows, title));
    }
}

}  // namespace nixer::test
