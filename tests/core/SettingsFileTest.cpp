#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ConstDef.h"
#include "ExecutableLocation.h"
#include "FakeFileStore.h"
#include "Int32.h"
#include "SettingsFile.h"

namespace nixer {
namespace {

const std::string IniPath = "/opt/nixer/Nixer.ini";

using test::FakeFileStore;

class FixedLocation : public ExecutableLocation {
public:
    std::optional<std::string> directory(std::string& whyNot) override {
        if (known) return "/opt/nixer/";
        whyNot = "/proc/self/exe: No such file or directory";
        return std::nullopt;
    }
    bool known = true;
};

void WriteGeometry(SettingsFile& settings) {
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, ConstDef::DesignTop);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, ConstDef::DesignLeft);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, ConstDef::DesignWidth);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::HeightKey, ConstDef::DesignHeight);
}

TEST(SettingsFilePathTest, IsNixerIniInTheExecutablesDirectory) {
    FixedLocation location;
    std::string whyNot;
    EXPECT_EQ(SettingsFilePath(location, whyNot), "/opt/nixer/Nixer.ini");
}

// Without the executable's folder no file anywhere is read or written, the working
// directory's least of all: defaults at start, and every write refused, saying why.
TEST(SettingsFilePathTest, AnUnknownFolderReadsDefaultsAndRefusesWritesSayingWhy) {
    FixedLocation location;
    location.known = false;
    std::string whyNot;
    const std::string path = SettingsFilePath(location, whyNot);
    EXPECT_EQ(path, "");
    EXPECT_EQ(whyNot, "/proc/self/exe: No such file or directory");

    FakeFileStore store;
    store.files["Nixer.ini"] = "[Setting]\r\nExitTime=9\r\n";
    SettingsFile settings(store, path);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
        ADD_FAILURE() << "the write went through";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(),
                     "Unable to write to Nixer.ini: the folder of the running executable cannot be found");
    }
    EXPECT_EQ(store.reads, 0);
    EXPECT_EQ(store.attempts, 0);
}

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
    EXPECT_EQ(store.files.at(IniPath),
              "[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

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
    store.files[IniPath] = "[Setting]\r\nExitTime=0x1E\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=$C8\r\n";
    SettingsFile settings(store, IniPath);
    const std::vector<std::pair<std::string_view, std::int32_t>> expected = {
        {ConstDef::ExitTimeKey, 30}, {ConstDef::TopKey, 10},     {ConstDef::LeftKey, 20},
        {ConstDef::WidthKey, 300},   {ConstDef::HeightKey, 200},
    };
    for (const auto& [key, value] : expected) {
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
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 7), value);
    }
    EXPECT_EQ(store.reads, 1);
    // A new use sees the same on disk.
    SettingsFile later(store, IniPath);
    EXPECT_EQ(later.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 7), test::Int32Max);
}

TEST(SettingsFileTest, MissingFileOrKeyOrBadValueGivesTheDefault) {
    FakeFileStore store;
    {
        SettingsFile settings(store, IniPath);
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    }
    store.files[IniPath] = "[setting]\r\nexittime = '7 '\r\nTop=x\r\n";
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
    store.writesAllowed = 0;
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214);
        FAIL() << "a refused write must throw";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to /opt/nixer/Nixer.ini");
    }
    EXPECT_EQ(store.attempts, 3);  // no retry
    EXPECT_EQ(store.files.at(IniPath), "[Setting]\r\nExitTime=5\r\nTop=171\r\n");
    // The use still holds the file as it is, not the refused edit.
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::LeftKey, -1), -1);
    store.writesAllowed = -1;
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, 359);
    EXPECT_EQ(store.files.at(IniPath), "[Setting]\r\nExitTime=5\r\nTop=171\r\nWidth=359\r\n");
}

TEST(SettingsFileTest, RefusedWriteIsANixerError) {
    FakeFileStore store;
    store.writesAllowed = 0;
    SettingsFile settings(store, IniPath);
    EXPECT_THROW(settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), NixerError);
    EXPECT_TRUE(store.files.empty());
}

TEST(SettingsFileTest, KeepsOtherContentOfAnExistingFile) {
    FakeFileStore store;
    store.files[IniPath] = "; mine\n[Window]\nState=1\n[SETTING]\nexittime = 9\n";
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 12);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, -171);
    EXPECT_EQ(store.files.at(IniPath), "; mine\n[Window]\nState=1\n[SETTING]\nexittime=12\nTop=-171\n");
}

TEST(SettingsFileTest, AFileThatExistsButCannotBeReadIsNeverOverwritten) {
    FakeFileStore store;
    store.unreadable.insert(IniPath);
    SettingsFile ini(store, IniPath);

    EXPECT_EQ(ini.ReadInteger("Setting", "ExitTime", 5), 5);
    EXPECT_THROW(ini.WriteInteger("Setting", "ExitTime", 9), SettingsWriteError);
    EXPECT_EQ(store.attempts, 0);

    // A file that is simply missing is created as usual.
    store.unreadable.clear();
    SettingsFile fresh(store, IniPath);
    fresh.ReadInteger("Setting", "ExitTime", 5);
    fresh.WriteInteger("Setting", "ExitTime", 9);
    EXPECT_EQ(store.files[IniPath], "[Setting]\r\nExitTime=9\r\n");
}

// A file over the size bound is no settings file: it is left as it is, and the refusal says why.
TEST(SettingsFileTest, AFileOverTheSizeBoundIsNeverOverwrittenAndTheRefusalSaysWhy) {
    struct Row {
        std::uint64_t size;
        std::string_view why;
    };
    const std::vector<Row> rows = {{FileStore::ReadLimitBytes, ""},
                                   {FileStore::ReadLimitBytes + 1, "the file is larger than 8 MiB"}};
    for (const Row& row : rows) {
        FakeFileStore store;
        const std::string head = "[Setting]\r\nExitTime=9\r\n;";
        store.files[IniPath] = head + std::string(row.size - head.size(), 'x');
        SettingsFile ini(store, IniPath);
        EXPECT_EQ(ini.whyUnreadable(), row.why) << row.size;
        if (row.why.empty()) {
            EXPECT_EQ(ini.ReadInteger("Setting", "ExitTime", 5), 9);
            continue;
        }
        EXPECT_EQ(ini.ReadInteger("Setting", "ExitTime", 5), 5);
        try {
            ini.WriteInteger("Setting", "ExitTime", 7);
            ADD_FAILURE() << "an oversized file was written over";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(error.what(), "Unable to write to /opt/nixer/Nixer.ini: " + std::string(row.why));
        }
        EXPECT_EQ(store.attempts, 0);
    }
}

TEST(SettingsFileTest, AFileThatCannotBeReadForAnotherReasonIsReportedAsSuch) {
    FakeFileStore store;
    store.unreadable.insert(IniPath);
    SettingsFile ini(store, IniPath);
    EXPECT_EQ(ini.whyUnreadable(), "the file cannot be read");
    try {
        ini.WriteInteger("Setting", "ExitTime", 9);
        ADD_FAILURE() << "an unreadable file was written over";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to /opt/nixer/Nixer.ini: the file cannot be read");
    }
    // A missing file, or one read well, has nothing to report.
    store.unreadable.clear();
    EXPECT_EQ(SettingsFile(store, IniPath).whyUnreadable(), "");
    store.files[IniPath] = "[Setting]\r\n";
    EXPECT_EQ(SettingsFile(store, IniPath).whyUnreadable(), "");
}

// ASCII text as UTF-16LE after its byte order mark, as Windows editors save it.
std::string Utf16Le(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST(SettingsFileTest, AUtf16FileIsWrittenBackAsUtf16) {
    FakeFileStore store;
    store.files[IniPath] = Utf16Le("[Setting]\r\nExitTime=2");
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 2);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, 1);
    EXPECT_EQ(store.files.at(IniPath), Utf16Le("[Setting]\r\nExitTime=2\r\nTop=1\r\n"));
}

// Where the last unit of an odd-sized UTF-16 file ends is unknown, so nothing is added to it.
TEST(SettingsFileTest, AnOddSizedUtf16FileIsNeverWrittenAndTheRefusalSaysWhy) {
    FakeFileStore store;
    const std::string odd = Utf16Le("[Setting]\r\nExitTime=2\r\n") + "\r";
    store.files[IniPath] = odd;
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 2);
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
        ADD_FAILURE() << "an odd-sized UTF-16 file was written";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(
            error.what(),
            "Unable to write to /opt/nixer/Nixer.ini: the file's UTF-16 text has an odd number of bytes");
    }
    EXPECT_EQ(store.attempts, 0);
    EXPECT_EQ(store.files.at(IniPath), odd);
}

}  // namespace
}  // namespace nixer
