/*
 * Exercises Win32FileStore on real files in temporary folders and checks what a replacement leaves
 * behind: the new bytes, or the old ones with no stray file beside them. Tables pair a preparation
 * step with the outcome expected of it, while other tests start Win32Helper as a second process
 * that holds, locks or rewrites the same file. Tests that hold a file open keep in step with the
 * helper through marker files: wait for its marker, act, create the release file, then wait for
 * its exit. A last group runs SettingsFile over the store and compares whole files and error
 * texts.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "ConstDef.h"
#include "FakeFileStore.h"
#include "SettingsFile.h"
#include "SystemErrorText.h"
#include "TempDir.h"
#include "Wait.h"
#include "WideConversion.h"
#include "Win32FileStore.h"
#include "Win32TestFiles.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// This text and NewContent are both 31 bytes long, so sizes cannot tell them apart and the tests
// compare whole contents.
const std::string OldContent = "[Setting]\r\nExitTime=7\r\n; kept\r\n";
const std::string NewContent = "[Setting]\r\nExitTime=30\r\nTop=1\r\n";

struct OddState {
    const char* what;
    // Prepares the state, gives the path; OldContent stands there if the state has a file.
    std::function<std::string(const TempDir&)> makePath;
    bool replaced;                      // the replacement goes through
    std::optional<std::string> before;  // what a read gives beforehand
    // Kept apart from `before` because the two can disagree: a folder at the path exists, yet a
    // read of it gives nothing.
    bool existsBefore;
};

// ASSERT_TRUE needs a function returning void, which is why the preparing lambdas, which return a
// path, call this instead of asserting themselves. A failure returns from Put alone: the caller
// runs on, with the test already marked as failed.
void Put(const std::string& path, const std::string& bytes) {
    Win32FileStore store;
    ASSERT_TRUE(store.replace(path, bytes)) << path;
}

// The rows copy OldContent while static objects are initialized, so it has to stay defined above
// this table. The lambdas run later, once in each test, on that test's own TempDir.
const std::vector<OddState> OddStates = {
    {"missing", [](const TempDir& d) { return d.file("Nixer.ini"); }, true, std::nullopt, false},
    {"missing folder", [](const TempDir& d) { return d.file("none\\Nixer.ini"); }, false, std::nullopt,
     false},
    {"existing",
     [](const TempDir& d) {
         Put(d.file("Nixer.ini"), OldContent);
         return d.file("Nixer.ini");
     },
     true, OldContent, true},
    {"read-only file",
     [](const TempDir& d) {
         Put(d.file("Nixer.ini"), OldContent);
         // The attribute goes on after Put, because the file has to exist first and this row
         // expects a read-only file to refuse replacement.
         SetFileAttributesW(Utf8ToWide(d.file("Nixer.ini")).c_str(), FILE_ATTRIBUTE_READONLY);
         return d.file("Nixer.ini");
     },
     false, OldContent, true},
    {"folder at the path",
     [](const TempDir& d) {
         CreateDirectoryW(Utf8ToWide(d.file("Nixer.ini")).c_str(), nullptr);
         return d.file("Nixer.ini");
     },
     false, std::nullopt, true},
    {"long path with Japanese names, missing",
     [](const TempDir& d) { return test::MakeLongFolder(d.path(), 300) + "Nixer.ini"; }, true, std::nullopt,
     false},
    {"long path with Japanese names, existing",
     [](const TempDir& d) {
         // The 300 asked for is above MAX_PATH (260), the usual limit of Win32 paths. The file
         // name is appended directly, so the folder has to come back with its closing backslash.
         const std::string path = test::MakeLongFolder(d.path(), 300) + "Nixer.ini";
         Put(path, OldContent);
         return path;
     },
     true, OldContent, true},
    {"Japanese file name",
     [](const TempDir& d) {
         // Two characters of three UTF-8 bytes each, written as escapes so that the source file's
         // encoding plays no part. The dot ends the last escape, as it is no hex digit.
         const std::string path = d.file("\xE8\xA8\xAD\xE5\xAE\x9A.ini");
         Put(path, OldContent);
         return path;
     },
     true, OldContent, true},
};

// Keeps the closing backslash, so `path.substr(folder.size())` is the bare file name:
// "C:\t\Nixer.ini" splits into "C:\t\" and "Nixer.ini". Without a backslash, npos + 1 wraps to 0
// and the result is empty.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\') + 1);
}

class Win32FileStoreOddState : public ::testing::TestWithParam<OddState> {};

TEST_P(Win32FileStoreOddState, ReplacesOrRefusesKeepingTheOldContentAndLeavingNothingBehind) {
    TempDir dir;
    const std::string path = GetParam().makePath(dir);
    const std::string folder = FolderOf(path);
    Win32FileStore store;
    EXPECT_EQ(store.read(path), GetParam().before);
    EXPECT_EQ(store.exists(path), GetParam().existsBefore);
    // Listed after the preparation and before the replacement, so any difference later comes from
    // the replacement alone.
    const std::set<std::string> namesBefore = test::NamesIn(folder);

    EXPECT_EQ(store.replace(path, NewContent).done, GetParam().replaced);

    if (GetParam().replaced) {
        EXPECT_EQ(store.read(path), NewContent);
        EXPECT_TRUE(store.exists(path));
        // Inserting into a set changes nothing when the name is there already, so one expectation
        // serves both a created file and an overwritten one. A leftover temporary file would show
        // as an extra name.
        std::set<std::string> expected = namesBefore;
        expected.insert(path.substr(folder.size()));
        EXPECT_EQ(test::NamesIn(folder), expected);
    } else {
        // A refusal has to leave the state as it was, including the cases where there was nothing
        // to read.
        EXPECT_EQ(store.read(path), GetParam().before);
        EXPECT_EQ(test::NamesIn(folder), namesBefore);
    }
}

// googletest accepts only letters, digits and underscores in these names and wants them unique, so
// the descriptions must still differ once stripped: "missing folder" becomes "missingfolder",
// distinct from "missing".
INSTANTIATE_TEST_SUITE_P(States, Win32FileStoreOddState, ::testing::ValuesIn(OddStates),
                         [](const ::testing::TestParamInfo<OddState>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values other than EOF, which a signed char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST(Win32FileStoreTest, AFileAnotherProgramHoldsOpenIsRefusedIntactUntilItLetsGo) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    Put(path, OldContent);
    const std::set<std::string> namesBefore = test::NamesIn(dir.path());
    test::ChildProgram holder(
        test::TestProgramFolder() + L"Win32Helper.exe",
        {L"hold", Utf8ToWide(path), Utf8ToWide(dir.file("held")), Utf8ToWide(dir.file("release"))});
    ASSERT_TRUE(holder.started()) << "Windows error " << holder.startError();
    // The helper writes "held" only after its open has succeeded, so from here on the file is
    // certainly in use. Replacing sooner could win the race and go through.
    ASSERT_TRUE(test::WaitUntil([&] { return test::Exists(dir.file("held")); }, 30s));

    Win32FileStore store;
    // In "hold" mode the helper shares reading and writing but not deletion, so the replacement is
    // refused while the read below still works.
    EXPECT_FALSE(store.replace(path, NewContent));
    EXPECT_EQ(store.read(path), OldContent);
    std::set<std::string> expected = namesBefore;
    // The marker file was made by the helper after the first listing, so it is the one new name
    // allowed.
    expected.insert("held");
    // No temporary file stays behind.
    EXPECT_EQ(test::NamesIn(dir.path()), expected);

    test::WriteFileBytes(dir.file("release"), "");
    // The helper closes its handle before it exits with 0. Waiting for that exit makes sure the
    // retry below meets no open handle.
    ASSERT_EQ(holder.wait(), 0U);
    EXPECT_TRUE(store.replace(path, NewContent));
    EXPECT_EQ(store.read(path), NewContent);
}

TEST(Win32FileStoreTest, AHiddenFileStaysHidden) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    Put(path, OldContent);
    ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    // Confirms that the attribute took, so that a failure at the end points to the replacement and
    // not to the preparation.
    ASSERT_NE(GetFileAttributesW(Utf8ToWide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
    Win32FileStore store;
    EXPECT_TRUE(store.replace(path, NewContent));
    EXPECT_EQ(store.read(path), NewContent);
    EXPECT_NE(GetFileAttributesW(Utf8ToWide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

// Nixer never overwrites a Nixer.ini it could not read: it would lose what the file holds.
TEST(Win32FileStoreTest, AFileAnotherProgramLocksIsUnreadableAndNeverOverwritten) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    Put(path, OldContent);
    test::ChildProgram locker(
        test::TestProgramFolder() + L"Win32Helper.exe",
        {L"lock", Utf8ToWide(path), Utf8ToWide(dir.file("locked")), Utf8ToWide(dir.file("release"))});
    ASSERT_TRUE(locker.started()) << "Windows error " << locker.startError();
    ASSERT_TRUE(test::WaitUntil([&] { return test::Exists(dir.file("locked")); }, 30s));

    Win32FileStore store;
    // "lock" mode shares nothing, so the open for reading fails although the file is there.
    // Unreadable but existing is the state SettingsFile must tell apart from a missing file, which
    // it may create.
    EXPECT_EQ(store.read(path), std::nullopt);
    EXPECT_TRUE(store.exists(path));
    SettingsFile settings(store, path);
    // The file says ExitTime=7, but it cannot be read, so the caller's default of 5 comes back.
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    EXPECT_THROW(settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 9),
                 SettingsWriteError);

    test::WriteFileBytes(dir.file("release"), "");
    ASSERT_EQ(locker.wait(), 0U);
    EXPECT_EQ(store.read(path), OldContent);
}

TEST(Win32FileStoreTest, RemovesTemporaryFilesOfEarlierWritesThatNoProgramHolds) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    Put(path, OldContent);
    // The first two names carry eight hex digits between the file name and ".tmp"; the third has
    // "backup" there and has to survive, as it does not follow that pattern.
    const std::string abandoned = dir.file("Nixer.ini.0123abcd.tmp");
    const std::string inUse = dir.file("Nixer.ini.89abcdef.tmp");
    const std::string notOurs = dir.file("Nixer.ini.backup.tmp");
    for (const std::string& name : {abandoned, inUse, notOurs}) test::WriteFileBytes(name, "partial");
    test::ChildProgram holder(
        test::TestProgramFolder() + L"Win32Helper.exe",
        {L"hold", Utf8ToWide(inUse), Utf8ToWide(dir.file("held")), Utf8ToWide(dir.file("release"))});
    ASSERT_TRUE(test::WaitUntil([&] { return test::Exists(dir.file("held")); }, 30s));

    Win32FileStore store;
    EXPECT_TRUE(store.replace(path, NewContent));
    // Of the three planted files only the abandoned one is gone. The one in use stays because the
    // helper's handle does not share deletion.
    EXPECT_EQ(test::NamesIn(dir.path()),
              (std::set<std::string>{"Nixer.ini", "Nixer.ini.89abcdef.tmp", "Nixer.ini.backup.tmp", "held"}));
    test::WriteFileBytes(dir.file("release"), "");
    EXPECT_EQ(holder.wait(), 0U);
}

TEST(Win32FileStoreTest, ReadersSeeOneWholeVersionWhileAnotherProgramReplacesAndAfterItIsKilled) {
    TempDir dir;
    // The target gets a folder of its own, so that the final listing shows only what replacements
    // leave there, without a.txt and b.txt.
    CreateDirectoryW(Utf8ToWide(dir.file("ini")).c_str(), nullptr);
    const std::string path = dir.file("ini\\Nixer.ini");
    // Large enough that a write takes many system calls, of different lengths.
    const std::string a = "[Setting]\r\nExitTime=1\r\n; " + std::string(200000, 'a') + "\r\n";
    // With their headers the texts come to 200,027 bytes for `a` and 300,028 for `b`. A cut-off
    // file or a mixture of the two equals neither.
    const std::string b = "[Setting]\r\nExitTime=2\r\n; " + std::string(300001, 'b') + "\r\n";
    // Both sources must be complete before the writer starts: it reads them once at the beginning
    // and exits with 2 if either cannot be read.
    test::WriteFileBytes(dir.file("a.txt"), a);
    test::WriteFileBytes(dir.file("b.txt"), b);
    Put(path, OldContent);

    test::ChildProgram writer(
        test::TestProgramFolder() + L"Win32Helper.exe",
        {L"churn", Utf8ToWide(path), Utf8ToWide(dir.file("a.txt")), Utf8ToWide(dir.file("b.txt"))});
    ASSERT_TRUE(writer.started()) << "Windows error " << writer.startError();
    Win32FileStore store;
    // The loop below accepts nothing but `a` or `b`, so it may start only when OldContent has been
    // replaced.
    ASSERT_TRUE(test::WaitUntil([&] { return store.read(path) != OldContent; }, 30s));
    int seenA = 0;
    int seenB = 0;
    // Makes at least 300 reads and carries on until both versions have turned up: if the first 300
    // all gave `a`, it continues to the first `b`. The bound of 100000 ends the test should one
    // version never appear.
    for (int i = 0; i < 300 || seenA == 0 || seenB == 0; ++i) {
        ASSERT_LT(i, 100000) << "the writer never got to both versions";
        const std::optional<std::string> now = store.read(path);
        ASSERT_TRUE(now) << "the file was missing for a moment";
        ASSERT_TRUE(*now == a || *now == b) << "a read of " << now->size() << " bytes, neither version";
        (*now == a ? seenA : seenB)++;
    }
    // The kill can land at any point of a replacement, and the file must still hold one whole
    // version afterwards.
    writer.kill();

    const std::optional<std::string> left = store.read(path);
    ASSERT_TRUE(left);
    EXPECT_TRUE(*left == a || *left == b);
    // The next write clears away a temporary file the killed writer may have left.
    EXPECT_TRUE(store.replace(path, NewContent));
    EXPECT_EQ(test::NamesIn(dir.file("ini\\")), std::set<std::string>{"Nixer.ini"});
}

TEST(Win32FileStoreTest, TwoProgramsReplacingAtOnceBothGetThrough) {
    TempDir dir;
    CreateDirectoryW(Utf8ToWide(dir.file("ini")).c_str(), nullptr);
    const std::string path = dir.file("ini\\Nixer.ini");
    const std::string a = "[Setting]\r\nExitTime=1\r\n";
    const std::string b = "[Setting]\r\nExitTime=2\r\nTop=3\r\n";
    test::WriteFileBytes(dir.file("a.txt"), a);
    test::WriteFileBytes(dir.file("b.txt"), b);
    Put(path, OldContent);

    // The last argument limits each program to 300 rounds, even ones writing `a` and odd ones `b`.
    // The exit code is 0 only if none of its replacements was refused, so the waits below check
    // every round.
    const std::vector<std::wstring> arguments{L"churn", Utf8ToWide(path), Utf8ToWide(dir.file("a.txt")),
                                              Utf8ToWide(dir.file("b.txt")), L"300"};
    test::ChildProgram first(test::TestProgramFolder() + L"Win32Helper.exe", arguments);
    test::ChildProgram second(test::TestProgramFolder() + L"Win32Helper.exe", arguments);
    // Each clears the other's temporary files only when no program holds them.
    EXPECT_EQ(first.wait(60000), 0U);
    EXPECT_EQ(second.wait(60000), 0U);
    Win32FileStore store;
    const std::optional<std::string> left = store.read(path);
    ASSERT_TRUE(left);
    EXPECT_TRUE(*left == a || *left == b);
    EXPECT_EQ(test::NamesIn(dir.file("ini\\")), std::set<std::string>{"Nixer.ini"});
}

// The name is joined on directly, so NIXER_FIXTURES has to end in a path separator.
std::string FixtureBytes(const std::string& name) {
    return test::ReadFileBytes(std::string(NIXER_FIXTURES) + name);
}

// Everything a run writes: the settings dialog's ExitTime, then the five keys at close.
void WriteLikeARun(SettingsFile& settings) {
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 12);
    // Repeats the value just written, so a write that changes nothing is compared as well.
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 12);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, -40);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, 359);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::HeightKey, 188);
}

// The parameter is the name of a fixture file whose bytes are in place before the run.
class Win32SettingsBytes : public ::testing::TestWithParam<const char*> {};

// The INI rules are core's, so a Windows run leaves the bytes a Linux run leaves, whatever the
// file held before: the same rules over files in memory give the expected bytes.
TEST_P(Win32SettingsBytes, AreThoseOfTheSameRunOnLinux) {
    const std::string before = FixtureBytes(GetParam());
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    test::WriteFileBytes(path, before);
    Win32FileStore store;
    {
        // The inner scope ends this SettingsFile before the files are compared; the run in memory
        // below is scoped the same way.
        SettingsFile settings(store, path);
        WriteLikeARun(settings);
    }
    test::FakeFileStore memory;
    memory.files[path] = before;
    {
        SettingsFile settings(memory, path);
        WriteLikeARun(settings);
    }
    // Reads the disk with the test helper and not through the store, so the store's own reading
    // cannot affect the comparison.
    EXPECT_EQ(test::ReadFileBytes(path), memory.files.at(path));
}

// No name function is passed, since the dots in these names are not allowed in test names.
// googletest numbers the cases 0 to 15 in this order, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, Win32SettingsBytes,
                         ::testing::Values("binary_junk.ini", "bom_crlf.ini", "bom_only.ini",
                                           "comments_and_odd_lines.ini", "cr_only.ini", "duplicates.ini",
                                           "edit_before.ini", "empty.ini", "keys_outside_section.ini",
                                           "lf_only.ini", "mixed_endings.ini", "no_final_newline.ini",
                                           "spacing_and_quotes.ini", "unclosed_section.ini",
                                           "utf16le_bom.ini", "utf16be_bom.ini"));

TEST(Win32SettingsBytesTest, AFirstRunWritesTheSixLinesWithCrLf) {
    TempDir dir;
    const std::string path = test::MakeLongFolder(dir.path(), 280) + "Nixer.ini";
    Win32FileStore store;
    {
        SettingsFile settings(store, path);
        // There is no file yet, so this gives the default. The writes that follow fix the order of
        // the lines: the section once, then the keys as they are first written.
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5);
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, 171);
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214);
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, 359);
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::HeightKey, 188);
    }
    EXPECT_EQ(store.read(path),
              "[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

struct Refusal {
    const char* name;
    // Makes the file at `path` refuse the write; what it returns holds it so until it goes.
    std::function<std::unique_ptr<test::ChildProgram>(const TempDir&, const std::string& path)> refuse;
    // What the system may answer, as Windows and Wine word it.
    std::vector<DWORD> reasons;
};

// googletest finds this by the argument's namespace and prints the short name in place of the
// object's raw bytes, so it has to stay in the same namespace as Refusal.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

const std::vector<Refusal> Refusals = {
    {"ReadOnly",
     [](const TempDir&, const std::string& path) {
         SetFileAttributesW(test::LongForm(path).c_str(), FILE_ATTRIBUTE_READONLY);
         // Null means that nothing needs releasing; the test checks for it before it signals the
         // helper.
         return std::unique_ptr<test::ChildProgram>();
     },
     {ERROR_ACCESS_DENIED}},
    // Open without leave to delete, as an editor holds the file it shows.
    {"HeldOpenByAnotherProgram",
     [](const TempDir& dir, const std::string& path) {
         auto holder = std::make_unique<test::ChildProgram>(
             test::TestProgramFolder() + L"Win32Helper.exe",
             std::vector<std::wstring>{L"hold", test::LongForm(path), Utf8ToWide(dir.file("held")),
                                       Utf8ToWide(dir.file("release"))});
         // EXPECT and not ASSERT, because the lambda returns a value. The caller takes ownership
         // of the process and keeps it until after the refused write.
         EXPECT_TRUE(holder->started()) << "Windows error " << holder->startError();
         EXPECT_TRUE(test::WaitUntil([&] { return test::Exists(dir.file("held")); }, 30s));
         return holder;
     },
     {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}},
};

class Win32RefusedWrite : public ::testing::TestWithParam<Refusal> {};

TEST_P(Win32RefusedWrite, NamesTheFullPathAndTheSystemsReasonAndKeepsTheFile) {
    TempDir dir;
    const std::string path = test::MakeLongFolder(dir.path(), 280) + "Nixer.ini";
    Put(path, OldContent);
    const std::unique_ptr<test::ChildProgram> holder = GetParam().refuse(dir, path);
    Win32FileStore store;
    SettingsFile settings(store, path);
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 9);
        ADD_FAILURE() << "the write went through";
    } catch (const SettingsWriteError& error) {
        std::vector<std::string> expected;
        // Builds one complete message for each error code the row allows; the exception's text
        // must equal one of them exactly, path included.
        for (DWORD reason : GetParam().reasons)
            expected.push_back("Unable to write to " + path + ": " + SystemErrorText(reason));
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), error.what()) != expected.end())
            << error.what();
    }
    // Checked while the helper still has the file open, which works because "hold" shares reading.
    EXPECT_EQ(store.read(path), OldContent);
    if (holder) {
        test::WriteFileBytes(dir.file("release"), "");
        EXPECT_EQ(holder->wait(), 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, Win32RefusedWrite, ::testing::ValuesIn(Refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// An oversized Nixer.ini is left alone, and the refusal of the write at exit says why.
TEST(Win32SettingsBytesTest, AFileOverTheSizeBoundIsRefusedSayingWhy) {
    TempDir dir;
    const std::string path = dir.file("Nixer.ini");
    // The two lines take 23 bytes, so the file is 23 bytes over the limit. They hold a valid
    // ExitTime=9, which the read below must not return.
    const std::string oversized = "[Setting]\r\nExitTime=9\r\n" + std::string(FileStore::ReadLimitBytes, ';');
    Put(path, oversized);
    Win32FileStore store;
    EXPECT_EQ(store.size(path), oversized.size());
    EXPECT_EQ(store.size(dir.file("missing.ini")), std::nullopt);

    SettingsFile settings(store, path);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
        ADD_FAILURE() << "an oversized file was written over";
    } catch (const SettingsWriteError& error) {
        // The reason here is a fixed text about size and not a system error, as no system call has
        // to fail for this refusal.
        EXPECT_EQ(error.what(), "Unable to write to " + path + ": the file is larger than 8 MiB");
    }
    // Uses the test helper so that the check does not depend on the store's size limit.
    EXPECT_EQ(test::ReadFileBytes(path), oversized);
}

}  // namespace
}  // namespace nixer
