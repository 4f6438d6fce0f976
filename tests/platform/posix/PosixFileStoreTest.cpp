/*
 * Tests PosixFileStore against real files: what it reads, what it replaces, what it refuses and
 * what it leaves in the directory. Most tests build a TempDir, call the store and then compare
 * bytes, permission bits and the sorted directory listing, where a forgotten temporary file would
 * show up. Kills, races and foreign users need processes of their own, so those tests start the
 * FileStoreHelper program and judge it by its exit status and output. Some cases need root, a
 * mount or setpriv and are skipped without them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ChurnContent.h"
#include "ConstDef.h"
#include "PosixFileStore.h"
#include "SettingsFile.h"
#include "TempDir.h"
#include "Wait.h"

extern char** environ;

namespace nixer {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr std::size_t ReadLimitBytes = FileStore::ReadLimitBytes;

// Sorted, because a directory is listed in no particular order; expected lists must be sorted the
// same way. Dot files are included, so hidden temporary files count too.
std::vector<std::string> Entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Follows symlinks, so for a link it gives the mode of the target. A failed stat gives 0, the same
// as a file of mode 0000. The mask keeps the setuid, setgid and sticky bits beside the nine
// permission bits.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// The mask can only be read by setting another, so it is changed for a moment and put back. With a
// mask of 022 a new file is expected to get 0666 & ~022 = 0644.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// lstat looks at the link itself, where stat would report its target, so this also holds for a
// dangling link.
bool IsSymlink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Ends the test run instead of letting a blocking call hang it.
class HangGuard {
public:
    // After 20 seconds SIGALRM ends the process, as nothing here handles it. A process has a
    // single alarm, so guards must not be nested: the inner one's end would cancel the outer one's
    // alarm.
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// --- Reading ------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::function<std::string(const TempDir&)> makePath;  // prepares the file, gives its path
    // No value means that the read must be refused, which is not the same as an empty string for
    // an empty file.
    std::optional<std::string> expected;
};

void PrintTo(const ReadCase& row, std::ostream* os) {
    *os << row.name;
}

// The length is given because the text holds a zero byte, at which a plain literal would be cut
// off: 11 bytes for the section line, 12 for the key line and 3 odd ones make 26. The last two are
// not valid UTF-8.
const std::string OddBytes("[Setting]\r\nExitTime=5\r\n\0\xFF\xFE", 26);

std::vector<ReadCase> ReadCases() {
    return {
        {"missing", [](const TempDir& d) { return d.file("Nixer.ini"); }, std::nullopt},
        {"missing directory", [](const TempDir& d) { return d.file("none/Nixer.ini"); }, std::nullopt},
        {"empty",
         [](const TempDir& d) {
             WriteFileBytes(d.file("Nixer.ini"), "");
             return d.file("Nixer.ini");
         },
         std::string()},
        {"regular",
         [](const TempDir& d) {
             WriteFileBytes(d.file("Nixer.ini"), OddBytes);
             return d.file("Nixer.ini");
         },
         OddBytes},
        {"through a symlink",
         [](const TempDir& d) {
             WriteFileBytes(d.file("real.ini"), "abc");
             std::filesystem::create_symlink("real.ini", d.file("Nixer.ini"));
             return d.file("Nixer.ini");
         },
         std::string("abc")},
        {"dangling symlink",
         [](const TempDir& d) {
             std::filesystem::create_symlink("gone.ini", d.file("Nixer.ini"));
             return d.file("Nixer.ini");
         },
         std::nullopt},
        {"directory",
         [](const TempDir& d) {
             std::filesystem::create_directory(d.file("Nixer.ini"));
             return d.file("Nixer.ini");
         },
         std::nullopt},
        {"fifo without writer",
         [](const TempDir& d) {
             // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has
             // to return a path.
             EXPECT_EQ(::mkfifo(d.file("Nixer.ini").c_str(), 0666), 0);
             return d.file("Nixer.ini");
         },
         std::nullopt},
        {"character device", [](const TempDir&) { return std::string("/dev/null"); }, std::nullopt},
        {"at the size bound",
         [](const TempDir& d) {
             // The comma expression first creates the empty file and then yields its path for
             // resize_file. Growing a file this way fills it with zero bytes, so the row expects a
             // string of ReadLimitBytes zeros. The bound itself is still readable; the next row,
             // one byte longer, is not.
             std::filesystem::resize_file((WriteFileBytes(d.file("Nixer.ini"), ""), d.file("Nixer.ini")),
                                          ReadLimitBytes);
             return d.file("Nixer.ini");
         },
         std::string(ReadLimitBytes, '\0')},
        {"above the size bound",
         [](const TempDir& d) {
             std::filesystem::resize_file((WriteFileBytes(d.file("Nixer.ini"), ""), d.file("Nixer.ini")),
                                          ReadLimitBytes + 1);
             return d.file("Nixer.ini");
         },
         std::nullopt},
    };
}

class PosixFileStoreReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(PosixFileStoreReadTest, ReadsOnlyRegularFiles) {
    const ReadCase& row = GetParam();
    TempDir dir;
    const std::string path = row.makePath(dir);
    // Opening a fifo for reading blocks while nobody writes to it, so a store that simply opened
    // the path would hang on that row.
    HangGuard guard;
    PosixFileStore store;
    const std::optional<std::string> content = store.read(path);
    ASSERT_EQ(content.has_value(), row.expected.has_value()) << row.name;
    if (content) {
        // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of
        // content.
        EXPECT_TRUE(*content == *row.expected) << row.name << ": " << content->size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PosixFileStoreReadTest, testing::ValuesIn(ReadCases()),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "through a symlink" becomes "through_a_symlink".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// An oversized Nixer.ini is left alone, and the refusal of the write at exit says why.
TEST(PosixFileStoreReadTest, AFileOverTheSizeBoundIsRefusedSayingWhy) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    WriteFileBytes(path, "[Setting]\r\nExitTime=9\r\n");
    // The text stays at the start and zeros follow it. The file therefore still says ExitTime=9,
    // and the 5 read below can only be the default passed in, which shows that the content was not
    // used.
    std::filesystem::resize_file(path, ReadLimitBytes + 1);
    PosixFileStore store;
    EXPECT_EQ(store.size(path), ReadLimitBytes + 1);
    EXPECT_EQ(store.size(dir.file("missing.ini")), std::nullopt);

    SettingsFile settings(store, path);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    try {
        // The write has to throw; reaching the next line is the failure. The size checked at the
        // end shows that the file was not cut or replaced.
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
        ADD_FAILURE() << "an oversized file was written over";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + path + ": the file is larger than 8 MiB");
    }
    EXPECT_EQ(std::filesystem::file_size(path), ReadLimitBytes + 1);
}

// --- Replacing ----------------------------------------------------------------------------

TEST(PosixFileStoreReplaceTest, CreatesAMissingFileWithTheUsualPermissions) {
    TempDir dir;
    PosixFileStore store;
    ASSERT_TRUE(store.replace(dir.file("Nixer.ini"), "[Setting]\r\nExitTime=5\r\n"));
    EXPECT_EQ(ReadFileBytes(dir.file("Nixer.ini")), "[Setting]\r\nExitTime=5\r\n");
    EXPECT_EQ(ModeOf(dir.file("Nixer.ini")), 0666 & ~CurrentUmask());
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Nixer.ini"});
}

TEST(PosixFileStoreReplaceTest, ReplacesContentAndKeepsPermissionBits) {
    // A replacement that makes a new file must carry the old bits over, or these would fall back
    // to the umask's default. The old content is far longer than the new, so a remaining tail
    // would show. 0444 is the row whose outcome depends on who runs the test.
    const mode_t modes[] = {0600, 0640, 0604, 0666, 0755, 0444};
    for (const mode_t mode : modes) {
        TempDir dir;
        const std::string path = dir.file("Nixer.ini");
        const std::string old(10000, 'o');
        WriteFileBytes(path, old);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        PosixFileStore store;
        // Only root may write a file without its owner's write bit.
        const bool writable = (mode & S_IWUSR) != 0 || ::geteuid() == 0;
        EXPECT_EQ(store.replace(path, OddBytes).done, writable) << std::oct << mode;
        EXPECT_EQ(ReadFileBytes(path), writable ? OddBytes : old) << std::oct << mode;
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Nixer.ini"});
    }
}

TEST(PosixFileStoreReplaceTest, WritesEmptyAndLargeContentWhole) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    PosixFileStore store;
    // The odd 17 bytes keep the size off any block boundary. Steps of 7 run through all 256 byte
    // values before they repeat, so zeros and line ends are among them.
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    // The order matters: the single byte comes after the large content, so anything left of the
    // longer version would be seen.
    for (const std::string& content : {std::string(), large, std::string("x")}) {
        ASSERT_TRUE(store.replace(path, content));
        EXPECT_TRUE(ReadFileBytes(path) == content) << content.size();
        EXPECT_EQ(store.read(path), content);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Nixer.ini"});
}

struct LinkCase {
    const char* name;
    // A leading '@' stands for the test directory, whose path is not known until the row runs:
    // "@sub/real.ini" becomes an absolute path to sub/real.ini. Other targets are used as written,
    // relative to the directory that holds the link.
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    std::string target;                                      // the file that must be written
};

TEST(PosixFileStoreReplaceTest, WritesThroughSymlinksAndKeepsThemLinks) {
    const std::vector<LinkCase> rows = {
        {"relative", {{"Nixer.ini", "real.ini"}}, "real.ini"},
        {"into a subdirectory", {{"Nixer.ini", "sub/real.ini"}}, "sub/real.ini"},
        {"absolute", {{"Nixer.ini", "@sub/real.ini"}}, "sub/real.ini"},
        {"chain", {{"Nixer.ini", "sub/link.ini"}, {"sub/link.ini", "../real.ini"}}, "real.ini"},
    };
    for (const LinkCase& row : rows) {
        // With no target the link dangles, and the write must create the file it points to and not
        // put a plain file in the link's place. An existing target keeps its 0640; a new one gets
        // the default bits.
        for (const bool targetExists : {true, false}) {
            TempDir dir;
            std::filesystem::create_directory(dir.file("sub"));
            if (targetExists) {
                WriteFileBytes(dir.file(row.target), "old");
                ASSERT_EQ(::chmod(dir.file(row.target).c_str(), 0640), 0);
            }
            for (const auto& [link, pointsTo] : row.links) {
                const std::string resolved =
                    pointsTo.starts_with('@') ? dir.file(pointsTo.substr(1)) : pointsTo;
                std::filesystem::create_symlink(resolved, dir.file(link));
            }
            PosixFileStore store;
            ASSERT_TRUE(store.replace(dir.file("Nixer.ini"), "new")) << row.name << " " << targetExists;
            EXPECT_EQ(ReadFileBytes(dir.file(row.target)), "new") << row.name;
            EXPECT_EQ(ModeOf(dir.file(row.target)), targetExists ? 0640 : (0666 & ~CurrentUmask()))
                << row.name;
            for (const auto& [link, pointsTo] : row.links) {
                EXPECT_TRUE(IsSymlink(dir.file(link))) << row.name << " " << link;
            }
            // Only the top level is listed, so a target inside sub does not appear here.
            std::vector<std::string> expected = {"Nixer.ini", "sub"};
            if (row.target == "real.ini") expected.push_back("real.ini");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Entries(dir.path()), expected) << row.name;
        }
    }
}

struct RefusalCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    // Has to be in the order Entries gives, by byte value: capitals come before small letters, so
    // "Nixer.ini" stands before "b" and "dir".
    std::vector<std::string> entriesAfter;
    std::string why;
};

TEST(PosixFileStoreReplaceTest, RefusesWhatIsNoRegularFile) {
    const std::vector<RefusalCase> rows = {
        {"directory",
         [](const TempDir& d) { std::filesystem::create_directory(d.file("Nixer.ini")); },
         {"Nixer.ini"},
         "it is not a regular file"},
        {"fifo",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("Nixer.ini").c_str(), 0666), 0); },
         {"Nixer.ini"},
         "it is not a regular file"},
        {"symlink to a directory",
         [](const TempDir& d) {
             std::filesystem::create_directory(d.file("dir"));
             std::filesystem::create_symlink("dir", d.file("Nixer.ini"));
         },
         {"Nixer.ini", "dir"},
         "it is not a regular file"},
        {"symlink loop",
         [](const TempDir& d) {
             // The two links point at each other, so resolving either never reaches a file and the
             // system reports ELOOP.
             std::filesystem::create_symlink("b", d.file("Nixer.ini"));
             std::filesystem::create_symlink("Nixer.ini", d.file("b"));
         },
         {"Nixer.ini", "b"},
         std::strerror(ELOOP)},
        {"missing directory", [](const TempDir&) {}, {}, std::strerror(ENOENT)},
    };
    for (const RefusalCase& row : rows) {
        TempDir dir;
        row.prepare(dir);
        // This row is picked out by its name, since its path lies in a directory that was never
        // made. Renaming the row means changing this test as well.
        const std::string path =
            std::string(row.name) == "missing directory" ? dir.file("none/Nixer.ini") : dir.file("Nixer.ini");
        // Opening the fifo for writing would block without a reader, so the guard covers this call
        // too.
        HangGuard guard;
        PosixFileStore store;
        const Replacement replaced = store.replace(path, "new");
        EXPECT_FALSE(replaced) << row.name;
        // The reason, in the system's words, for the user's error box.
        EXPECT_EQ(replaced.why, row.why) << row.name;
        EXPECT_EQ(Entries(dir.path()), row.entriesAfter) << row.name;
    }
}

TEST(PosixFileStoreReplaceTest, FailedWriteLeavesOldContentAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    WriteFileBytes(path, "[Setting]\r\nExitTime=5\r\n");
    // A file size limit makes the write into the temporary file fail part way through.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a forked child because it would otherwise hold for the rest of the test
    // run. The child leaves through _exit, so it runs none of the test program's exit handlers.
    // Status 0 means replaced, 1 refused and 3 that the limit could not be set.
    if (child == 0) {
        // Files may grow to 64 bytes, far less than the 100000 to be written. Past the limit the
        // system sends SIGXFSZ, which would kill the child; once it is ignored, the write fails
        // with an error that the store can report.
        const rlimit limit{64, 64};
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        PosixFileStore store;
        ::_exit(store.replace(path, std::string(100000, 'x')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFileBytes(path), "[Setting]\r\nExitTime=5\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Nixer.ini"});
}

// A real full disk: a small tmpfs of the test's own, filled up before the write.
TEST(PosixFileStoreReplaceTest, AFullDiskRefusesTheWriteAndKeepsTheOldContent) {
    TempDir dir;
    const std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    // Declared after dir, so it is destroyed first: the tmpfs is detached before the temporary
    // directory under it is removed, also when an assertion ends the test early. MNT_DETACH works
    // even if something in the mount is still open.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    const std::string path = mountPoint + "/Nixer.ini";
    const std::string old = "[Setting]\r\nExitTime=5\r\n";
    WriteFileBytes(path, old);
    // Fill what is left, so the new content cannot fit.
    {
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(1024, 'f');
        // Writes blocks until the stream reports an error, which happens once the tmpfs is full.
        while (filler.write(block.data(), block.size())) {
        }
    }

    PosixFileStore store;
    // 32 KiB would fit on an empty 64 KiB disk beside the old file, so the refusal is due to the
    // filler. The same write after its removal confirms this.
    EXPECT_FALSE(store.replace(path, std::string(32 * 1024, 'n')));
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(Entries(mountPoint), (std::vector<std::string>{"Nixer.ini", "filler"}));

    // Once there is room again the same write goes through.
    std::filesystem::remove(mountPoint + "/filler");
    EXPECT_TRUE(store.replace(path, std::string(32 * 1024, 'n')));
}

// A writer killed at any moment leaves the old or the new content, never a mixture, an
// empty file or a temporary file that outlives the next write.
TEST(PosixFileStoreReplaceTest, AWriterKilledAtAnyMomentLeavesOneWholeVersion) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    // The two versions are at least 48 KiB and 160 KiB long and differ in both header and filler,
    // so a mixture equals neither.
    const std::string versions[] = {test::ChurnContent(0), test::ChurnContent(1)};
    // A fixed seed gives the same pauses in each run, though the moment the kill lands still
    // depends on the machine.
    std::mt19937 rng(20261215);
    // Only printed at the end, not asserted: how many kills land while a temporary file exists is
    // a matter of timing.
    int leftovers = 0;
    for (int round = 0; round < 150; ++round) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper's stdout becomes the write end of the pipe. The parent closes its own copy
        // after the spawn; otherwise the read below would wait forever if the helper died before
        // writing.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string helper = NIXER_FILESTORE_HELPER;
        char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>("churn"),
                        const_cast<char*>(path.c_str()), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, helper.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        char ready = 0;
        // Blocks until the helper has finished its first replacement, so from here on the file
        // exists and must be whole. An end of file gives 0, meaning that the helper ended too
        // early.
        const ssize_t got = ::read(out[0], &ready, 1);
        ::close(out[0]);
        // Any moment will do; spreading them over a few writes hits every stage of one.
        const timespec pause{0, static_cast<long>(rng() % 3'000'000)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Checked only after the child has been killed and reaped, so a failure here leaves no
        // process behind.
        ASSERT_EQ(got, 1) << "the writer did not start";

        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == versions[0] || now == versions[1])
            << "round " << round << ": " << now.size() << " bytes";
        // The 1 taken off is Nixer.ini itself; what remains are temporary files.
        leftovers += static_cast<int>(Entries(dir.path()).size()) - 1;

        // The next write clears what the killed one left behind.
        PosixFileStore store;
        // One clean write must be enough to remove the leftovers, so they cannot pile up over the
        // rounds.
        ASSERT_TRUE(store.replace(path, versions[round % 2]));
        ASSERT_EQ(Entries(dir.path()), std::vector<std::string>{"Nixer.ini"}) << "round " << round;
    }
    std::printf("temporary files left by killed writers: %d in 150 kills\n", leftovers);
}

// Several copies of Nixer saving at the same moment: each write succeeds, the file is always
// one writer's whole version, and no temporary file outlives them. A writer's clean-up of stray
// temporary files must never take one that another writer has only just made.
TEST(PosixFileStoreReplaceTest, ManyWritersAtOnceAllSucceedAndLeaveOneWholeVersion) {
    constexpr int Writers = 8;
    constexpr int Rounds = 300;
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    std::vector<std::string> versions;
    // One version more than there are writers: indexes 0 to 7 belong to the writers, and 8 is the
    // starting content that none of them writes.
    for (int writer = 0; writer <= Writers; ++writer) versions.push_back(test::WriterContent(writer));
    WriteFileBytes(path, versions[Writers]);

    // The starting gate: each helper blocks reading its stdin until every write end of this pipe
    // is closed.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, gate[0], STDIN_FILENO);
        // Without this each child would hold a write end itself, and none would ever see the end
        // of file that starts the race.
        posix_spawn_file_actions_addclose(&actions, gate[1]);
        std::vector<std::string> command = {NIXER_FILESTORE_HELPER, "race", path, std::to_string(writer),
                                            std::to_string(Rounds)};
        std::vector<char*> argv;
        // The pointers lead into the strings of command, which must stay alive and unchanged until
        // posix_spawn returns. The list ends with a null pointer, as exec requires.
        for (std::string& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        const int error = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // A failed spawn is not asserted here, as returning now would leave the writers already
        // started behind. The number of children is checked after the clean-up.
        if (error == 0) children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // all writers start now

    PosixFileStore store;
    int reads = 0;
    int tornReads = 0;
    int refusedWriters = 0;
    std::size_t running = children.size();
    const bool finished = test::WaitUntil(
        [&] {
            // Each poll does one read and then reaps the writers that have ended. The reads thus
            // run against the writers for as long as any is alive; a missing file counts as torn,
            // because a replacement must never leave a gap.
            const std::optional<std::string> now = store.read(path);
            ++reads;
            if (!now || std::find(versions.begin(), versions.end(), *now) == versions.end()) ++tornReads;
            for (pid_t& child : children) {
                int status = 0;
                if (child <= 0 || ::waitpid(child, &status, WNOHANG) != child) continue;
                // Zero marks a reaped writer. Its pid must not be used again, as the system may
                // give it to another process.
                child = 0;
                --running;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++refusedWriters;
            }
            return running == 0;
        },
        std::chrono::minutes(3));
    for (const pid_t child : children) {
        // Skipping the zeros is essential: kill with pid 0 would signal the whole process group,
        // this test included. Writers still running after the time limit are ended here, before
        // any assertion can return.
        if (child <= 0) continue;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    ASSERT_EQ(children.size(), static_cast<std::size_t>(Writers)) << "not every writer started";
    ASSERT_TRUE(finished) << "the writers did not finish";
    EXPECT_EQ(refusedWriters, 0) << "writers with a refused write";
    EXPECT_EQ(tornReads, 0) << "of " << reads << " reads";
    const std::string last = ReadFileBytes(path);
    // The last version, the starting content, is left out of the search, so the final file must
    // come from one of the writers.
    EXPECT_NE(std::find(versions.begin(), versions.end() - 1, last), versions.end() - 1);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Nixer.ini"});
}

TEST(PosixFileStoreReplaceTest, ATemporaryFileInUseByAnotherWriterIsLeftAlone) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    // Both names have the form of the store's temporary files for Nixer.ini. They differ in that
    // only the first will be locked, and the lock is what tells a file in use from a stray one.
    const std::string busy = dir.file(".Nixer.ini.Ab12Cd");
    const std::string stray = dir.file(".Nixer.ini.Zz9Yy8");
    WriteFileBytes(busy, "half");
    WriteFileBytes(stray, "half");
    // A flock lock belongs to this open file and not to the process, so the store conflicts with
    // it even from within the same process. A read-only descriptor is enough to take it.
    const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    PosixFileStore store;
    ASSERT_TRUE(store.replace(path, "[Setting]\r\n"));
    ::close(held);

    // The unlocked file is gone, the locked one remains although its content is just as
    // incomplete.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{".Nixer.ini.Ab12Cd", "Nixer.ini"}));
}

// --- As an unprivileged user --------------------------------------------------------------

std::string FindSetpriv() {
    std::vector<std::string> directories;
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        // Splits PATH at the colons. For "/a:/b" the first colon is at 2, giving "/a" and a new
        // start of 3; then none is found, so the size, 5, ends "/b", and start becomes 6, past the
        // end. An empty PATH gives one empty entry.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t colon = std::min(list.find(':', start), list.size());
            directories.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    // Tried after PATH, which often lacks the sbin directories.
    directories.insert(directories.end(), {"/usr/bin", "/bin", "/usr/sbin", "/sbin"});
    for (const std::string& directory : directories) {
        const std::string candidate = directory + "/setpriv";
        // An empty entry is passed over, since it would otherwise look for "/setpriv" in the root
        // directory.
        if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Root ignores permission bits, so refusals are only seen from a process of another user.
class UnprivilegedFileStoreTest : public testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running. The order matters: the chmod and copy
    // that follow are made only when root, setpriv and the user nobody are all there.
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the store as user nobody";
        m_setpriv = FindSetpriv();
        if (m_setpriv.empty()) GTEST_SKIP() << "setpriv is not installed";
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "there is no user nobody";
        // Copied at once, because getpwnam returns storage that a later call may overwrite.
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        // nobody may enter the temporary directory but not write in it; the build directory may be
        // out of its reach, so it runs a copy of the helper.
        ASSERT_EQ(::chmod(m_dir.path().c_str(), 0755), 0);
        m_helper = m_dir.file("helper");
        std::filesystem::copy_file(NIXER_FILESTORE_HELPER, m_helper);
        ASSERT_EQ(::chmod(m_helper.c_str(), 0755), 0);
        std::filesystem::create_directory(m_dir.file("box"));
        // Ends in a slash, so the tests can append a file name directly.
        m_box = m_dir.file("box/");
    }

    // The helper's exit status when run as nobody, -1 when it could not be run.
    int RunAsNobody(const std::vector<std::string>& arguments) {
        // setpriv changes the user and then becomes the helper within the same process, so waitpid
        // yields the helper's own status. Clearing the groups matters: root's supplementary groups
        // would otherwise stay and could grant access that nobody lacks.
        std::vector<std::string> command = {m_setpriv, "--reuid=" + std::to_string(m_uid),
                                            "--regid=" + std::to_string(m_gid), "--clear-groups", m_helper};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // What it prints, kept for the test in a file of the test's own.
        const std::string out = m_dir.file("out");
        // The file is opened in the child before setpriv starts, so still as root; nobody needs no
        // right to write there. Truncating it keeps one run's output from showing up in the next.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t child = 0;
        const int error = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) return -1;
        int status = 0;
        // A helper ended by a signal has no exit status and also counts as -1, which matches no
        // expected status.
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    TempDir m_dir;
    std::string m_setpriv;
    std::string m_helper;
    std::string m_box;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

struct UnprivilegedCase {
    const char* name;
    mode_t directoryMode;
    std::optional<mode_t> fileMode;  // a root-owned Nixer.ini, or none
    bool throughLink;                // the path is a link in the box to the real file beside it
    int expectedStatus;
    // Empty by default, which fits the rows that succeed: the helper prints nothing then.
    std::string why = {};  // the refusal's reason
};

TEST_F(UnprivilegedFileStoreTest, ReplaceHonoursFileAndDirectoryPermissions) {
    const std::string old = "[Setting]\r\nExitTime=5\r\n";
    // Renaming over a file needs rights on the directory alone, so in a 0777 directory nobody
    // could replace a 0444 file; the store must refuse it all the same, and also behind a link. In
    // a 0555 directory even a writable file is refused, as no file can be created beside it.
    const std::vector<UnprivilegedCase> rows = {
        {"writable file, writable directory", 0777, 0666, false, 0},
        {"new file, writable directory", 0777, std::nullopt, false, 0},
        {"read-only file, writable directory", 0777, 0444, false, 1, std::strerror(EACCES)},
        {"read-only file behind a link", 0777, 0444, true, 1, std::strerror(EACCES)},
        {"writable file, read-only directory", 0555, 0666, false, 1, std::strerror(EACCES)},
        {"new file, read-only directory", 0555, std::nullopt, false, 1, std::strerror(EACCES)},
    };
    for (const UnprivilegedCase& row : rows) {
        // Each row starts from an empty box, so files and modes of the row before cannot affect
        // it.
        std::filesystem::remove_all(m_box);
        std::filesystem::create_directory(m_box);
        const std::string real = m_box + (row.throughLink ? "real.ini" : "Nixer.ini");
        std::vector<std::string> expectedEntries;
        if (row.fileMode) {
            WriteFileBytes(real, old);
            ASSERT_EQ(::chmod(real.c_str(), *row.fileMode), 0);
            expectedEntries.push_back(row.throughLink ? "real.ini" : "Nixer.ini");
        }
        if (row.throughLink) {
            std::filesystem::create_symlink("real.ini", m_box + "Nixer.ini");
            // Put in front because "Nixer.ini" sorts before "real.ini", the order in which Entries
            // will list them.
            expectedEntries.insert(expectedEntries.begin(), "Nixer.ini");
        }
        if (row.expectedStatus == 0 && !row.fileMode) expectedEntries.push_back("Nixer.ini");
        // Set with chmod once the files are in place, since the mode of a newly made directory is
        // reduced by the umask and would not be 0777.
        ASSERT_EQ(::chmod(m_box.c_str(), row.directoryMode), 0);

        EXPECT_EQ(RunAsNobody({"replace", m_box + "Nixer.ini", "new"}), row.expectedStatus) << row.name;
        EXPECT_EQ(ReadFileBytes(m_dir.file("out")), row.why) << row.name;

        ASSERT_EQ(::chmod(m_box.c_str(), 0755), 0);
        EXPECT_EQ(Entries(m_box), expectedEntries) << row.name;
        if (row.expectedStatus == 0) {
            EXPECT_EQ(ReadFileBytes(real), "new") << row.name;
            // An existing file keeps its bits even though another user replaced it. A new one gets
            // the default under the umask, which the helper inherits from this process.
            EXPECT_EQ(ModeOf(real), row.fileMode.value_or(0666 & ~CurrentUmask())) << row.name;
        } else if (row.fileMode) {
            EXPECT_EQ(ReadFileBytes(real), old) << row.name;
            EXPECT_EQ(ModeOf(real), *row.fileMode) << row.name;
        }
        if (row.throughLink) {
            EXPECT_TRUE(IsSymlink(m_box + "Nixer.ini")) << row.name;
        }
    }
}

TEST_F(UnprivilegedFileStoreTest, ReadRefusesAFileTheUserMayNotRead) {
    // The file belongs to root, so nobody is judged by the last digit: 4 lets it read, 0 does not.
    // The status is the helper's, 0 when read and 1 when refused.
    const std::vector<std::pair<mode_t, int>> rows = {{0644, 0}, {0600, 1}, {0000, 1}};
    for (const auto& [mode, expectedStatus] : rows) {
        WriteFileBytes(m_box + "Nixer.ini", "[Setting]\r\n");
        ASSERT_EQ(::chmod((m_box + "Nixer.ini").c_str(), mode), 0);
        EXPECT_EQ(RunAsNobody({"read", m_box + "Nixer.ini"}), expectedStatus) << std::oct << mode;
    }
}

}  // namespace
}  // namespace nixer
