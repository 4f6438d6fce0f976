/*
 * Tests the test helpers themselves: a child's wait status must survive repeated waits, and nested
 * environment changes must unwind in reverse order.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "Wait.h"

namespace nixer::test {
namespace {

// A test that asks twice whether a program has ended must not be told it runs again.
TEST(ChildProcessTest, AnEndedProgramStaysEndedWithItsStatus) {
    ChildProcess child({"sh", "-c", "exit 3"}, "", false);
    const std::optional<int> first = child.waitExit(DefaultWaitBound);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(WEXITSTATUS(*first), 3);
    // The kernel hands out an ended child's status once, so this second answer has to come from
    // what the object kept.
    EXPECT_EQ(child.waitExit(std::chrono::milliseconds(0)), first);
}

TEST(ChildProcessTest, AKilledProgramReadsAsEnded) {
    ChildProcess child({"sleep", "60"}, "", false);
    EXPECT_FALSE(child.waitExit(std::chrono::milliseconds(0)).has_value());
    child.kill();
    // With no time to wait, this passes only if the process had already ended when kill()
    // returned.
    const std::optional<int> status = child.waitExit(std::chrono::milliseconds(0));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
}

TEST(ScopedEnvironmentTest, PutsBackWhatWasThereSetOrUnset) {
    const char* name = "NIXER_SCOPED_ENVIRONMENT_TEST";
    // Starts from unset, whatever the test run inherited, so the last check can expect null.
    unsetenv(name);
    {
        ScopedEnvironment outer(name, "outer");
        EXPECT_STREQ(std::getenv(name), "outer");
        {
            ScopedEnvironment inner(name, std::nullopt);
            EXPECT_EQ(std::getenv(name), nullptr);
        }
        EXPECT_STREQ(std::getenv(name), "outer");
    }
    EXPECT_EQ(std::getenv(name), nullptr);
}

}  // namespace
}  // namespace nixer::test
