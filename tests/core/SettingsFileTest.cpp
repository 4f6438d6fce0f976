#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ConstDef.h"
#include "ExecutableLocation.h"
#include "SettingsFile.h"

namespace nixer {
namespace {

const std::string IniPath = "/opt/nixer/Nixer.ini";

// In memory, counting every access; writes can be refused.
class FakeFileStore : public FileStore {
public:
    std::optional<std::string> read(const std::string& path) override {
        ++m_reads;
        if (m_unreadable.count(path)) return std::nullopt;
        const auto it = m_files.find(path);
        if (it == m_files.end()) return std::nullopt;
        return it->second;
    }
    bool exists(const std::string& path) override { return m_files.count(path) || m_unreadable.count(path); }
    bool replace(const std::string& path, const std::string& content) override {
        ++m_replaces;
        if (m_refuseWrites) return false;
        m_files[path] = content;
        return true;
    }

    std::map<std::string, std::string> m_files;
    std::set<std::string> m_unreadable;
    bool m_refuseWrites = false;
    int m_reads = 0;
    int m_replaces = 0;
};

class FixedLocation : public ExecutableLocation {
public:
    std::string directory() override { return "/opt/nixer/"; }
};

void WriteGeometry(SettingsFile& settings) {
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, ConstDef::DesignTop);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, ConstDef::DesignLeft);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, ConstDef::DesignWidth);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::HeightKey, ConstDef::DesignHeight);
}

TEST(SettingsFilePathTest, IsNixerIniInTheExecutablesDirectory) {
    FixedLocation location;
    EXPECT_EQ(SettingsFilePath(location), "/opt/nixer/Nixer.ini");
}

TEST(SettingsFileTest, CreatingItTouchesNoFile) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.path(), IniPath);
    EXPECT_EQ(store.m_reads, 0);
    EXPECT_EQ(store.m_replaces, 0);
    EXPECT_TRUE(store.m_files.empty());
}

TEST(SettingsFileTest, WritesTheSixLineFileFromNothing) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, ConstDef::DefaultExitTime);
    WriteGeometry(settings);
    EXPECT_EQ(store.m_files.at(IniPath),
              "[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

TEST(SettingsFileTest, LaterUseReplacesExitTimeAndAppendsGeometryBehindIt) {
    FakeFileStore store;
    {
        SettingsFile first(store, IniPath);
        first.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5);
    }
    EXPECT_EQ(store.m_files.at(IniPath), "[Setting]\r\nExitTime=5\r\n");
    {
        SettingsFile second(store, IniPath);
        second.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 30);
        WriteGeometry(second);
    }
    EXPECT_EQ(store.m_files.at(IniPath),
              "[Setting]\r\nExitTime=30\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

TEST(SettingsFileTest, ReadsTheFileOncePerUse) {
    FakeFileStore store;
    store.m_files[IniPath] = "[Setting]\r\nExitTime=0x1E\r\nTop=10\r\nLeft=20\r\nWidth=300\r\nHeight=$C8\r\n";
    SettingsFile settings(store, IniPath);
    const std::vector<std::pair<std::string_view, std::int32_t>> expected = {
        {ConstDef::ExitTimeKey, 30}, {ConstDef::TopKey, 10},     {ConstDef::LeftKey, 20},
        {ConstDef::WidthKey, 300},   {ConstDef::HeightKey, 200},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, key, -99), value) << key;
    }
    EXPECT_EQ(store.m_reads, 1);
    EXPECT_EQ(store.m_replaces, 0);
}

TEST(SettingsFileTest, ReadsWhatItWroteWithoutGoingBackToTheFile) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                     std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t value : extremes) {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, value);
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 7), value);
    }
    EXPECT_EQ(store.m_reads, 1);
    // A new use sees the same on disk.
    SettingsFile later(store, IniPath);
    EXPECT_EQ(later.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 7),
              std::numeric_limits<std::int32_t>::max());
}

TEST(SettingsFileTest, MissingFileOrKeyOrBadValueGivesTheDefault) {
    FakeFileStore store;
    {
        SettingsFile settings(store, IniPath);
        EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    }
    store.m_files[IniPath] = "[setting]\r\nexittime = '7 '\r\nTop=x\r\n";
    SettingsFile settings(store, IniPath);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), 5);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::TopKey, 171), 171);
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214), 214);
    EXPECT_EQ(store.m_replaces, 0);
}

TEST(SettingsFileTest, RefusedWriteThrowsNamingTheFullPathAndKeepsEarlierKeys) {
    FakeFileStore store;
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, 171);
    store.m_refuseWrites = true;
    try {
        settings.WriteInteger(ConstDef::SettingSection, ConstDef::LeftKey, 214);
        FAIL() << "a refused write must throw";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to /opt/nixer/Nixer.ini");
    }
    EXPECT_EQ(store.m_replaces, 3);  // no retry
    EXPECT_EQ(store.m_files.at(IniPath), "[Setting]\r\nExitTime=5\r\nTop=171\r\n");
    // The use still holds the file as it is, not the refused edit.
    EXPECT_EQ(settings.ReadInteger(ConstDef::SettingSection, ConstDef::LeftKey, -1), -1);
    store.m_refuseWrites = false;
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::WidthKey, 359);
    EXPECT_EQ(store.m_files.at(IniPath), "[Setting]\r\nExitTime=5\r\nTop=171\r\nWidth=359\r\n");
}

TEST(SettingsFileTest, RefusedWriteIsANixerError) {
    FakeFileStore store;
    store.m_refuseWrites = true;
    SettingsFile settings(store, IniPath);
    EXPECT_THROW(settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5), NixerError);
    EXPECT_TRUE(store.m_files.empty());
}

TEST(SettingsFileTest, KeepsOtherContentOfAnExistingFile) {
    FakeFileStore store;
    store.m_files[IniPath] = "; mine\n[Window]\nState=1\n[SETTING]\nexittime = 9\n";
    SettingsFile settings(store, IniPath);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 12);
    settings.WriteInteger(ConstDef::SettingSection, ConstDef::TopKey, -171);
    EXPECT_EQ(store.m_files.at(IniPath), "; mine\n[Window]\nState=1\n[SETTING]\nexittime=12\nTop=-171\n");
}

TEST(SettingsFileTest, AFileThatExistsButCannotBeReadIsNeverOverwritten) {
    FakeFileStore store;
    store.m_unreadable.insert(IniPath);
    SettingsFile ini(store, IniPath);

    EXPECT_EQ(ini.ReadInteger("Setting", "ExitTime", 5), 5);
    EXPECT_THROW(ini.WriteInteger("Setting", "ExitTime", 9), SettingsWriteError);
    EXPECT_EQ(store.m_replaces, 0);

    // A file that is simply missing is created as usual.
    store.m_unreadable.clear();
    SettingsFile fresh(store, IniPath);
    fresh.ReadInteger("Setting", "ExitTime", 5);
    fresh.WriteInteger("Setting", "ExitTime", 9);
    EXPECT_EQ(store.m_files[IniPath], "[Setting]\r\nExitTime=9\r\n");
}

}  // namespace
}  // namespace nixer
