#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Wait.h"
#include "WindowListing.h"

namespace nixer::test {

// One whole run of the console form: its arguments, and the status and output it must end with.
struct ConsoleRun {
    std::vector<std::string> arguments;
    int status;
    std::string output;
};

// Runs `program` once a row, in `environment`, its output kept in a file of `outDir`, and checks
// each row's status and output. With `retryUnanswered`, a run that ends with 3 because the desktop
// missed the list's bound (a shell busy with windows it has just mapped) is tried again, and judged
// by its own output alone.
inline void ExpectConsoleRuns(const std::string& program, const std::vector<std::string>& environment,
                              const std::vector<ConsoleRun>& runs, const std::string& outDir,
                              std::chrono::milliseconds bound, bool retryUnanswered = false) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), runs[i].arguments.begin(), runs[i].arguments.end());
        const std::string out = outDir + "console" + std::to_string(i) + ".out";
        int status = -1;
        const auto once = [&] {
            // The log is appended to.
            std::filesystem::remove(out);
            ChildProcess nixer(argv, environment, out);
            status = nixer.waitForExit(bound) ? nixer.exitStatus() : -1;
            return !retryUnanswered || status != 3;
        };
        ASSERT_TRUE(WaitUntil(once, bound));
        EXPECT_EQ(status, runs[i].status);
        EXPECT_EQ(ReadIfThere(out), runs[i].output);
    }
}

}  // namespace nixer::test
