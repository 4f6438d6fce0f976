#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ConstDef.h"
#include "ExecutableLocation.h"
#include "FakeFileStore.h"
#include "SettingsFile.h"
#include "SettingsFolders.h"
#include "SettingsPlace.h"

namespace nixer {
namespace {

const std::string ProgramFolder = "/usr/lib/nixer/";
const std::string UserFolder = "/home/ann/.config/nixer/";
const std::string Beside = ProgramFolder + "Nixer.ini";
const std::string UserFile = UserFolder + "Nixer.ini";

class FixedLocation final : public ExecutableLocation {
public:
    std::optional<std::string> directory(std::string&) override { return ProgramFolder; }
};

class FakeFolders final : public SettingsFolders {
public:
    std::optional<std::string> userFolder(std::string& whyNot) override {
        if (userFolderKnown) return UserFolder;
        whyNot = "HOME is not set";
        return std::nullopt;
    }
    bool canCreateFileIn(const std::string& folder) override { return writable.count(folder) != 0; }
    bool createFolder(const std::string& folder) override {
        created.insert(folder);
        writable.insert(folder);
        return true;
    }
    std::set<std::string> writable;
    std::set<std::string> created;
    bool userFolderKnown = true;
};

// Files in memory, in folders that refuse new content as the folders say.
class FolderStore final : public FileStore {
public:
    explicit FolderStore(FakeFolders& folders) : m_folders(folders) {}
    std::optional<std::string> read(const std::string& path) override { return files.read(path); }
    std::optional<std::uint64_t> size(const std::string& path) override { return files.size(path); }
    bool exists(const std::string& path) override { return files.exists(path); }
    bool replace(const std::string& path, const std::string& content) override {
        if (!m_folders.canCreateFileIn(path.substr(0, path.rfind('/') + 1))) return false;
        return files.replace(path, content);
    }
    test::FakeFileStore files;

private:
    FakeFolders& m_folders;
};

enum class File { Absent, Present, Unreadable };

struct Case {
    const char* name;
    bool programFolderWritable;
    File administratorsFile;
    File usersFile;
    bool userFolderKnown;
    // Expected:
    std::string path;
    std::int32_t exitTimeRead;
    std::optional<std::string> userFileAfterWrite;  // nullopt: the write is refused
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const std::string AdministratorsText =
    "; set by the administrator\r\n[Setting]\r\nExitTime=9\r\nTop=40\r\n[Other]\r\nx=1\r\n";
const std::string UsersText = "[Setting]\r\nExitTime=3\r\n";

class SettingsPlaceTest : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsPlaceTest, ReadsAndWritesWhereTheTableSays) {
    const Case& c = GetParam();
    FakeFolders folders;
    folders.userFolderKnown = c.userFolderKnown;
    if (c.programFolderWritable) folders.writable.insert(ProgramFolder);
    FolderStore files(folders);
    if (c.administratorsFile != File::Absent) files.files.files[Beside] = AdministratorsText;
    if (c.administratorsFile == File::Unreadable) files.files.unreadable.insert(Beside);
    if (c.usersFile != File::Absent) files.files.files[UserFile] = UsersText;
    if (c.usersFile == File::Unreadable) files.files.unreadable.insert(UserFile);
    if (c.usersFile != File::Absent) folders.writable.insert(UserFolder);

    FixedLocation location;
    std::string whyNot;
    const SettingsPlace place = ChooseSettingsPlace(location, folders, whyNot);
    EXPECT_EQ(place.path, c.path);
    SettingsPlaceStore store(files, folders, place);

    EXPECT_EQ(SettingsFile(store, place.path).ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5),
              c.exitTimeRead);

    const std::string administratorsBefore = files.files.files.count(Beside) ? files.files.files[Beside] : "";
    bool written = true;
    try {
        SettingsFile(store, place.path).WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
    } catch (const SettingsWriteError& error) {
        written = false;
        // The refusal names the file it would have written; a reason may follow.
        EXPECT_TRUE(std::string_view(error.what()).starts_with("Unable to write to " + c.path)) << error.what();
    }
    EXPECT_EQ(written, c.userFileAfterWrite.has_value());
    if (c.userFileAfterWrite) {
        EXPECT_EQ(files.files.files[c.path], *c.userFileAfterWrite);
    }
    if (c.path != Beside) {
        // The administrator's file is never written; the user's folder is made only to be written.
        EXPECT_EQ(files.files.files.count(Beside) ? files.files.files[Beside] : "", administratorsBefore);
        EXPECT_EQ(folders.created.count(UserFolder) != 0, written);
    }
}

const std::string AdministratorsWithSeven =
    "; set by the administrator\r\n[Setting]\r\nExitTime=7\r\nTop=40\r\n[Other]\r\nx=1\r\n";
const std::string OnlySeven = "[Setting]\r\nExitTime=7\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlaceTest,
    ::testing::Values(
        // A folder that can be written keeps the file beside the program, as a portable Nixer does.
        Case{"WritableFolderWithFile", true, File::Present, File::Absent, true, Beside, 9,
             AdministratorsWithSeven},
        Case{"WritableFolderWithoutFile", true, File::Absent, File::Present, true, Beside, 5, OnlySeven},
        // An installed Nixer: the user's file, over the administrator's as defaults.
        Case{"AdministratorsFileOnly", false, File::Present, File::Absent, true, UserFile, 9,
             AdministratorsWithSeven},
        Case{"UsersFileOverAdministrators", false, File::Present, File::Present, true, UserFile, 3,
             OnlySeven},
        Case{"UsersFileOnly", false, File::Absent, File::Present, true, UserFile, 3, OnlySeven},
        Case{"NoFileAtAll", false, File::Absent, File::Absent, true, UserFile, 5, OnlySeven},
        Case{"AdministratorsFileUnreadable", false, File::Unreadable, File::Absent, true, UserFile, 5,
             OnlySeven},
        Case{"AdministratorsUnreadableUsersPresent", false, File::Unreadable, File::Present, true, UserFile,
             3, OnlySeven},
        // A user's file that cannot be read is never written over, nor replaced by the administrator's.
        Case{"UsersFileUnreadable", false, File::Present, File::Unreadable, true, UserFile, 5, std::nullopt},
        // No user folder known: the file beside the program, whose writes are refused.
        Case{"NoUserFolder", false, File::Present, File::Absent, false, Beside, 9, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
