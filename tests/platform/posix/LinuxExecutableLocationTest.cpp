/*
 * Checks that the executable's directory comes from a symbolic link, /proc/self/exe unless a test
 * passes another, and not from the working directory. A link that is missing or has a relative
 * target must give no directory and a reason that names the link.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "LinuxExecutableLocation.h"
#include "TempDir.h"

namespace nixer {
namespace {

TEST(LinuxExecutableLocation, IsTheRunningExecutablesDirectoryNotTheWorkingDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(chdir("/"), 0);
    LinuxExecutableLocation location;
    std::string whyNot;
    const std::optional<std::string> dir = location.directory(whyNot);
    // Restored before the assertions on the result, since a failing one returns early and would
    // leave later tests in "/".
    ASSERT_EQ(chdir(before.c_str()), 0);

    ASSERT_TRUE(dir.has_value()) << whyNot;
    EXPECT_EQ(dir->back(), '/');
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    // Joining with "" adds the trailing slash that the result must carry.
    EXPECT_EQ(std::filesystem::path(*dir), self.parent_path() / "");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(*dir) / self.filename()));
}

TEST(LinuxExecutableLocation, AnUnreadableRecordGivesNoDirectoryAndSaysWhy) {
    test::TempDir temp;
    const std::filesystem::path relative = std::filesystem::path(temp.path()) / "relative";
    std::filesystem::create_symlink("Nixer", relative);
    for (const std::filesystem::path& link : {std::filesystem::path(temp.path()) / "missing", relative}) {
        LinuxExecutableLocation location(link.string());
        std::string whyNot;
        EXPECT_FALSE(location.directory(whyNot).has_value()) << link;
        EXPECT_NE(whyNot.find(link.string()), std::string::npos) << whyNot;
    }
}

}  // namespace
}  // namespace nixer
