/*
 * Checks how SettingsFile reads and writes integer settings, using an in-memory FakeFileStore in
 * place of a disk. The store's contents are compared as exact bytes, so order of keys, line ends
 * and encoding all count, while its counters of reads and attempted writes show when the store was
 * really asked. A test prepares the store first and then makes the SettingsFile, because the
 * object reads the file once and works from that text afterwards. The parameterised FileState
 * suite at the end covers files that are missing, too large, unreadable or without a place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ConstDef.h"
#include "FakeFileStore.h"
#include "Int32.h"
#include "SettingsFile.h"

namespace nixer {
namespace {

const std::string IniPath = "/opt/nixer/Nixer.ini";

using test::FakeFileStore;

// Goes through four separate writes, each saved on its own. New keys are appended in call order,
// so reordering these calls changes the exact texts the tests expect.
void WriteGeometry(SettingsFile& settings) {
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, ConstDef::DesignTop);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, ConstDef::DesignLeft);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, ConstDef::DesignWidth);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::HeightKey, ConstDef::DesignHeight);
}

// The constructor only remembers its path. Reading is put off until a value is asked for or
// written, which is why both counters are still zero here.
TEST(SettingsFileTest, CreatingItTouchesNoFile) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.path(), IniPath);
    EXPECT_EQ(store.reads, 0);
    EXPECT_EQ(store.attempts, 0);
    EXPECT_TRUE(store.files.empty());
}

TEST(SettingsFileTest, WritesTheSixLineFileFromNothing) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, ConstDef::DefaultExitTime);
    WriteGeometry(settings);
    // Using at() rather than [] matters: a file that was not written throws and fails the test
    // instead of being added as an empty entry.
    EXPECT_EQ(store.files.at(IniPath),
              "[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

// A key already in the file keeps its line and only its value changes, 5 to 30, while unknown keys
// go behind it. The inner scopes end the first use before the second begins, so the second can
// know ExitTime only from the store.
TEST(SettingsFileTest, LaterUseReplacesExitTimeAndAppendsGeometryBehindIt) {
    FakeFileStore store;
    {
        SettingsFile first(store, IniPath);
        first.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5);
    }
    EXPECT_EQ(store.files.at(IniPath), "[Setting]\r\nExitTime=5\r\n");
    {
        SettingsFile second(store, IniPath);
        second.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 30);
        WriteGeometry(second);
    }
    EXPECT_EQ(store.files.at(IniPath),
              "[Setting]\r\nExitTime=30\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

TEST(SettingsFileTest, ReadsTheFileOncePerUse) {
    FakeFileStore store;
    // Two values are hexadecimal in different notations: 0x1E is 1*16+14 = 30 and $C8 is 12*16+8 =
    // 200.
    store.files[IniPath] = "[Setting]\r\nExitTime=0x1E\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=$C8\r\n";
    SettingsFile settings(store, IniPath);
    const std::vector<std::pair<std::string_view, std::int32_t>> expected = {
        {ConstDef::ExitTimeKey, 30}, {ConstDef::TopKey, 10},     {ConstDef::LeftKey, 20},
        {ConstDef::WidthKey, 300},   {ConstDef::HeightKey, 200},
    };
    for (const auto& [key, value] : expected) {
        // The default -99 equals none of the expected values, so a key that fell back to it could
        // not pass unnoticed.
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, key, -99), value) << key;
    }
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(store.attempts, 0);
}

TEST(SettingsFileTest, ReadsWhatItWroteWithoutGoingBackToTheFile) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    const std::int32_t extremes[] = {test::Int32Min, -1, 0, test::Int32Max};
    for (const std::int32_t value : extremes) {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, value);
        // The default 7 is not among the extremes, so a match proves the written value came back.
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 7), value);
    }
    // The single read belongs to the first write, which needs the present content before it can
    // edit it. The later writes and reads work on the text already held.
    EXPECT_EQ(store.reads, 1);
    // A new use sees the same on disk.
    SettingsFile later(store, IniPath);
    // Each write replaced the same key, so the last extreme is the one left in the store.
    EXPECT_EQ(later.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 7), test::Int32Max);
}

TEST(SettingsFileTest, MissingFileOrKeyOrBadValueGivesTheDefault) {
    FakeFileStore store;
    {
        SettingsFile settings(store, IniPath);
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    }
    // Neither value counts as a number: the quoted one has a blank behind its digit, and x has no
    // digit at all. Left is absent altogether. All three therefore give the default passed in.
    store.files[IniPath] = "[setting]\r\nexittime = '7 '\r\nTop=x\r\n";
    // A new object is needed because one that has already read the file would not notice content
    // put into the store afterwards.
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 171), 171);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214), 214);
    EXPECT_EQ(store.attempts, 0);
}

TEST(SettingsFileTest, RefusedWriteThrowsNamingTheFullPathAndKeepsEarlierKeys) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, 171);
    // With no writes allowed the store turns down the next one and gives the refusal text as its
    // reason, which must reappear at the end of the exception's message.
    store.writesAllowed = 0;
    store.refusal = "Permission denied";
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214);
        FAIL() << "a refused write must throw";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to /opt/nixer/Nixer.ini: Permission denied");
    }
    // Two accepted writes and the refused one make three.
    EXPECT_EQ(store.attempts, 3);  // no retry
    EXPECT_EQ(store.files.at(IniPath), "[Setting]\r\nExitTime=5\r\nTop=171\r\n");
    // The use still holds the file as it is, not the refused edit.
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::LeftKey, -1), -1);
    // A value of -1 lifts the limit again. The next write builds on the last accepted text, so
    // Width lands right behind Top and the refused Left does not slip in with it.
    store.writesAllowed = -1;
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, 359);
    EXPECT_EQ(store.files.at(IniPath), "[Setting]\r\nExitTime=5\r\nTop=171\r\nWidth=359\r\n");
}

TEST(SettingsFileTest, RefusedWriteIsANixerError) {
    FakeFileStore store;
    store.writesAllowed = 0;
    SettingsFile settings(store, IniPath);
    // Expecting the base type shows that a handler for NixerError also catches a refused write.
    EXPECT_THROW(settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), NixerError);
    EXPECT_TRUE(store.files.empty());
}

TEST(SettingsFileTest, KeepsOtherContentOfAnExistingFile) {
    FakeFileStore store;
    // Section and key differ in case from the names asked for and still match. Their spelling, the
    // bare line feeds, the comment and the other section survive. Only the blanks around the
    // equals sign go, as that line is rewritten.
    store.files[IniPath] = "; mine\n[Window]\nState=1\n[SETTING]\nexittime = 9\n";
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 12);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, -171);
    EXPECT_EQ(store.files.at(IniPath), "; mine\n[Window]\nState=1\n[SETTING]\nexittime=12\nTop=-171\n");
}

// ASCII text as UTF-16LE after its byte order mark, as Windows editors save it.
std::string Utf16Le(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        // The zero is appended as a single char because a string literal holding it would end
        // there. The character [ thus becomes the bytes 5B 00.
        bytes += '\0';
    }
    return bytes;
}

TEST(SettingsFileTest, AUtf16FileIsWrittenBackAsUtf16) {
    FakeFileStore store;
    // The last line has no line break, so the write must supply one before it adds Top.
    store.files[IniPath] = Utf16Le("[Setting]\r\nExitTime=2");
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 2);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, 1);
    EXPECT_EQ(store.files.at(IniPath), Utf16Le("[Setting]\r\nExitTime=2\r\nTop=1\r\n"));
}

// A file Nixer cannot read whole is never written over, since that would lose what it could not
// read: every key reads its default, the reason is said, and each write is refused with it
// before any attempt. Without a place for the file (no executable's folder is known) nothing is
// read or written anywhere, the working directory's least of all. A file that is missing or read
// whole has nothing to report and is written as usual.
struct FileStateCase {
    // Used as the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string path;
    std::function<void(FakeFileStore&)> make;
    std::string why;        // whyUnreadable()
    std::int32_t exitTime;  // ExitTime as read, default 5
    std::string refusal;    // the write's error; empty: the write goes through
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileStateCase. Without it, failures would show the case as raw bytes.
void PrintTo(const FileStateCase& c, std::ostream* os) {
    *os << c.name;
}

class FileState : public ::testing::TestWithParam<FileStateCase> {};

TEST_P(FileState, DecidesTheReasonAndWhetherAWriteIsTried) {
    FakeFileStore store;
    GetParam().make(store);
    const std::map<std::string, std::string> before = store.files;
    SettingsFile ini(store, GetParam().path);

    // Asked before any value is read, so the answer cannot depend on an earlier ReadInteger.
    EXPECT_EQ(ini.whyUnreadable(), GetParam().why);
    EXPECT_EQ(ini.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), GetParam().exitTime);
    try {
        ini.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
        // Reached only when nothing was thrown, so it fails for a case that expected a refusal.
        EXPECT_EQ(GetParam().refusal, "") << "the write went through";
        EXPECT_EQ(ini.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 7);
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.what(), GetParam().refusal);
        EXPECT_EQ(store.attempts, 0);
        // Comparing the whole map also catches a file created under some other name.
        EXPECT_EQ(store.files, before);
    }
}

// Built from IniPath during static initialisation, which follows the order of definition within a
// source file, so it must stay below IniPath.
const std::string Refused = "Unable to write to " + IniPath + ": ";
// Ends in a semicolon so that filler added behind it becomes one long comment and ExitTime=9 stays
// readable.
const std::string Head = "[Setting]\r\nExitTime=9\r\n;";

INSTANTIATE_TEST_SUITE_P(
    States, FileState,
    ::testing::Values(
        FileStateCase{"Missing", IniPath, [](FakeFileStore&) {}, "", 5, ""},
        FileStateCase{"ReadWhole", IniPath,
                      [](FakeFileStore& s) { s.files[IniPath] = "[Setting]\r\nExitTime=9\r\n"; }, "", 9, ""},
        FileStateCase{"AtTheSizeBound", IniPath,
                      [](FakeFileStore& s) {
                          // Head and filler together come to exactly the limit. Writing 7 over 9
                          // keeps the length, so this write still fits.
                          s.files[IniPath] = Head + std::string(FileStore::ReadLimitBytes - Head.size(), 'x');
                      },
                      "", 9, ""},
        // What is written must be read back at the next start: a save that would outgrow the bound
        // is refused, the file left as it was.
        FileStateCase{"GrowingPastTheSizeBound", IniPath,
                      [](FakeFileStore& s) {
                          // The file is full and has no [Setting] section, so it can be read, but
                          // adding the section and key would exceed the limit.
                          s.files[IniPath] = ";" + std::string(FileStore::ReadLimitBytes - 1, 'x');
                      },
                      "", 5, Refused + "the file would be larger than 8 MiB"},
        FileStateCase{"NoPlace", "",
                      [](FakeFileStore& s) { s.files["Nixer.ini"] = "[Setting]\r\nExitTime=9\r\n"; }, "", 5,
                      "Unable to write to Nixer.ini: the folder of the running executable cannot be found"},
        FileStateCase{"Unreadable", IniPath, [](FakeFileStore& s) { s.unreadable.insert(IniPath); },
                      "the file cannot be read", 5, Refused + "the file cannot be read"},
        FileStateCase{"OverTheSizeBound", IniPath,
                      [](FakeFileStore& s) {
                          // One byte more than the limit, the smallest size that must be turned
                          // down.
                          s.files[IniPath] =
                              Head + std::string(FileStore::ReadLimitBytes + 1 - Head.size(), 'x');
                      },
                      "the file is larger than 8 MiB", 5, Refused + "the file is larger than 8 MiB"},
        // Where the last unit of an odd-sized UTF-16 file ends is unknown, so nothing is added to it.
        FileStateCase{
            "OddSizedUtf16", IniPath,
            [](FakeFileStore& s) { s.files[IniPath] = Utf16Le("[Setting]\r\nExitTime=2\r\n") + "\r"; }, "", 2,
            Refused + "the file's UTF-16 text has an odd number of bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
