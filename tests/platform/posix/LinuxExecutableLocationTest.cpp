#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "LinuxExecutableLocation.h"

namespace nixer {
namespace {

TEST(LinuxExecutableLocation, IsTheRunningExecutablesDirectoryNotTheWorkingDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(chdir("/"), 0);
    LinuxExecutableLocation location;
    const std::string dir = location.directory();
    ASSERT_EQ(chdir(before.c_str()), 0);

    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(std::filesystem::path(dir), self.parent_path() / "");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / self.filename()));
}

}  // namespace
}  // namespace nixer
