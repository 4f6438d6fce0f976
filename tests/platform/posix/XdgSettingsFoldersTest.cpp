/*
 * Checks how XdgSettingsFolders probes, creates and classifies folders, mostly against real files
 * below a TempDir that each such test makes for itself. The two probe tests set up a folder, call
 * canCreateFileIn and then list what is left in it. The folder creation and system install checks
 * are driven by tables: a case struct carries the input and the expected answer, and one test body
 * runs for each row. Folder names are appended to dir.path() without a separator, so that path has
 * to end in a slash.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "XdgSettingsFolders.h"

namespace nixer {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// Gives bare file names, hidden ones included but not "." and "..". The iterator promises no
// order, so sort the result before comparing it with a list.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

// Probes and saves killed half-way, of this version and of earlier ones, are cleared by the next
// probe; one a live writer holds locked is left alone.
TEST(XdgSettingsFoldersTest, AProbeClearsStrayProbesAndTemporariesButNotALockedOne) {
    TempDir dir;
    WriteFileBytes(dir.file(".Nixer.ini.probe-a1B2c3"), "");
    WriteFileBytes(dir.file(".Nixer.ini.x9Y8z7"), "[Setting]\r\n");
    WriteFileBytes(dir.file(".Nixer.ini.live01"), "");
    WriteFileBytes(dir.file("Nixer.ini"), "[Setting]\r\n");
    // An flock lock belongs to the open file description, not to the process. A second open of the
    // same file therefore meets the lock even inside this test, which lets the test play the live
    // writer. The descriptor must stay open until the folder has been listed, since closing it
    // drops the lock.
    const int live = ::open(dir.file(".Nixer.ini.live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

    XdgSettingsFolders folders;
    EXPECT_TRUE(folders.canCreateFileIn(dir.path()));
    std::vector<std::string> left = Entries(dir.path());
    // Byte order puts '.' before 'N', which is the order of the expected list below.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".Nixer.ini.live01", "Nixer.ini"}));
    ::close(live);
}

// Files can be made in an append-only folder but never removed: a probe would stay, so the folder
// is no place for settings, and the probe left by the first start is not joined by more.
TEST(XdgSettingsFoldersTest, AnAppendOnlyFolderIsNotWritableAndKeepsAtMostOneProbe) {
    TempDir dir;
    const std::string folder = dir.file("append-only/");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        ::close(fd);
        GTEST_SKIP() << "the file system keeps no file attributes";
    }
    // Saved before the append-only bit is added, so that the restore puts back exactly the
    // attributes the folder had.
    const int plain = flags;
    flags |= FS_APPEND_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a folder append-only (needs root and a file system that can)";
    }
    // Whatever happens, the folder can be removed again.
    const std::unique_ptr<int, std::function<void(int*)>> restore(new int(fd), [plain](int* held) {
        // Runs on every way out of the test from here on, and before dir is destroyed, because
        // locals go in reverse order of declaration. While the append-only bit is set, nothing in
        // the folder can be deleted.
        int back = plain;
        ::ioctl(*held, FS_IOC_SETFLAGS, &back);
        ::close(*held);
        delete held;
    });

    XdgSettingsFolders folders;
    EXPECT_FALSE(folders.canCreateFileIn(folder));
    // Asking again is the point: a probe that cannot be removed stays after the first call, and
    // later calls must not add another.
    EXPECT_FALSE(folders.canCreateFileIn(folder));
    EXPECT_FALSE(folders.canCreateFileIn(folder));
    // Zero is accepted as well, so an implementation that notices the attribute without making a
    // file also passes.
    EXPECT_LE(Entries(folder).size(), 1U);
}

// One row of the createFolder table: what to put in the way, which folder to ask for, and the
// expected outcome.
struct FolderCase {
    const char* name;
    // Makes what stands in the way under the temporary folder.
    std::function<void(const std::string& root)> prepare;
    const char* folder;  // below the temporary folder
    const char* why;     // the reason, after "cannot ... the folder <root>"; "" when it is made
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FolderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class XdgCreateFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(XdgCreateFolderTest, SaysWhichFolderAndWhyItCannotBeUsed) {
    const FolderCase& c = GetParam();
    TempDir dir;
    c.prepare(dir.path());
    XdgSettingsFolders folders;
    std::string whyNot;
    const bool made = folders.createFolder(dir.path() + c.folder, whyNot);
    // An empty reason in the table stands for success, so this one line checks both outcomes.
    EXPECT_EQ(made, std::string(c.why).empty());
    if (made) {
        struct stat status {};
        ASSERT_EQ(::stat((dir.path() + c.folder).c_str(), &status), 0);
        // The mask keeps the setuid, setgid and sticky bits too, so the folder must be open to its
        // owner alone and carry no special bit.
        EXPECT_EQ(status.st_mode & 07777, 0700U);
    } else {
        // The temporary path differs on each run, so the table holds the six characters "<root>"
        // in its place. With a root of /tmp/t/, "<root>nixer/" becomes "/tmp/t/nixer/". The reason
        // of a failing case must contain the mark, as replace throws when find gives npos.
        EXPECT_EQ(whyNot, std::string(c.why).replace(std::string(c.why).find("<root>"), 6, dir.path()));
    }
}

// The last argument turns the name field into part of the test name, so names must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgCreateFolderTest,
    ::testing::Values(
        FolderCase{"Fresh", [](const std::string&) {}, "config/nixer/", ""},
        FolderCase{"ParentIsAFile", [](const std::string& root) { WriteFileBytes(root + "config", ""); },
                   "config/nixer/", "cannot create the folder <root>config/nixer: Not a directory"},
        FolderCase{"FolderIsAFile", [](const std::string& root) { WriteFileBytes(root + "nixer", ""); },
                   "nixer/", "cannot use the folder <root>nixer/: Not a directory"},
        FolderCase{"FolderIsABrokenLink",
                   [](const std::string& root) { ASSERT_EQ(::symlink("gone", (root + "nixer").c_str()), 0); },
                   "nixer/", "cannot use the folder <root>nixer/: No such file or directory"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

struct InstallCase {
    const char* folder;
    bool system;
};

void PrintTo(const InstallCase& c, std::ostream* os) {
    *os << c.folder;
}

class XdgSystemInstallTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(XdgSystemInstallTest, TellsASystemWideInstallByItsFolder) {
    XdgSettingsFolders folders;
    EXPECT_EQ(folders.isSystemInstall(GetParam().folder), GetParam().system) << GetParam().folder;
}

// "/usrlocal/nixer/" and "/optical/" begin with the letters of "/usr" and "/opt" but lie outside
// those folders, so comparing prefixes without the closing slash would fail here.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgSystemInstallTest,
    ::testing::Values(InstallCase{"/usr/lib/nixer/", true}, InstallCase{"/usr/local/lib/nixer/", true},
                      InstallCase{"/opt/nixer/", true}, InstallCase{"/usrlocal/nixer/", false},
                      InstallCase{"/home/ann/nixer/", false}, InstallCase{"/tmp/nixer-1/", false},
                      InstallCase{"/optical/", false}));

}  // namespace
}  // namespace nixer
