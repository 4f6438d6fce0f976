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
    bool isSystemInstall(const std::string& folder) override {
        return systemInstall && folder == ProgramFolder;
    }
    bool canCreateFileIn(const std::string& folder) override { return writable.count(folder) != 0; }
    bool createFolder(const std::string& folder, std::string& whyNot) override {
        if (!refusal.empty()) {
            whyNot = refusal;
            return false;
        }
        created.insert(folder);
        writable.insert(folder);
        return true;
    }
    std::set<std::string> writable;
    std::set<std::string> created;
    bool userFolderKnown = true;
    bool systemInstall = false;
    std::string refusal;
};

// Files in memory, in folders that refuse new content as the folders say.
class FolderStore final : public FileStore {
public:
    explicit FolderStore(FakeFolders& folders) : m_folders(folders) {}
    std::optional<std::string> read(const std::string& path) override { return files.read(path); }
    std::optional<std::uint64_t> size(const std::string& path) override { return files.size(path); }
    bool exists(const std::string& path) override { return files.exists(path); }
    Replacement replace(const std::string& path, const std::string& content) override {
        if (!m_folders.canCreateFileIn(path.substr(0, path.rfind('/') + 1))) return false;
        return files.replace(path, content);
    }
    test::FakeFileStore files;

private:
    FakeFolders& m_folders;
};

// Unreachable: something may stand there, but its folder cannot be looked into.
enum class File { Absent, Present, Unreadable, TooLarge, OddUtf16, Unreachable };

struct Case {
    const char* name;
    bool programFolderWritable;
    bool systemInstall;
    File administratorsFile;
    File usersFile;
    bool userFolderKnown;
    const char* folderRefusal;  // why the user's folder cannot be made; "" when it can
    // Expected:
    std::string path;
    std::int32_t exitTimeRead;
    std::optional<std::string> userFileAfterWrite;  // nullopt: the write is refused
    std::string refusal;                            // the refusal's whole message
    std::string defaultsNote;                       // what is said of the administrator's file
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const std::string AdministratorsText =
    "; set by the administrator\r\n[Setting]\r\nExitTime=9\r\nTop=40\r\n[Other]\r\nx=1\r\n";
const std::string UsersText = "[Setting]\r\nExitTime=3\r\n";

// The administrator's text as UTF-16 with its mark, cut one byte short of its last unit.
std::string OddUtf16Text() {
    std::string text = "\xFF\xFE";
    for (const char c : AdministratorsText) {
        text += c;
        text += '\0';
    }
    text.pop_back();
    return text;
}

void Put(FolderStore& store, const std::string& path, File file, const std::string& text) {
    switch (file) {
        case File::Absent:
            return;
        case File::Present:
            store.files.files[path] = text;
            return;
        case File::Unreadable:
            store.files.files[path] = text;
            store.files.unreadable.insert(path);
            return;
        case File::TooLarge:
            store.files.files[path] = text + std::string(FileStore::ReadLimitBytes, ';');
            return;
        case File::OddUtf16:
            store.files.files[path] = OddUtf16Text();
            return;
        case File::Unreachable:
            // Neither its bytes nor its size can be had.
            store.files.unreadable.insert(path);
            return;
    }
}

class SettingsPlaceTest : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsPlaceTest, ReadsAndWritesWhereTheTableSays) {
    const Case& c = GetParam();
    FakeFolders folders;
    folders.userFolderKnown = c.userFolderKnown;
    folders.systemInstall = c.systemInstall;
    folders.refusal = c.folderRefusal;
    if (c.programFolderWritable) folders.writable.insert(ProgramFolder);
    FolderStore files(folders);
    Put(files, Beside, c.administratorsFile, AdministratorsText);
    Put(files, UserFile, c.usersFile, UsersText);
    if (c.usersFile != File::Absent && c.usersFile != File::Unreachable) folders.writable.insert(UserFolder);

    FixedLocation location;
    std::string whyNot;
    const SettingsPlace place = ChooseSettingsPlace(location, folders, whyNot);
    EXPECT_EQ(place.path, c.path);
    SettingsPlaceStore store(files, folders, place);
    EXPECT_EQ(store.whyDefaultsUnused(), c.defaultsNote);

    EXPECT_EQ(SettingsFile(store, place.path).ReadInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 5),
              c.exitTimeRead);

    const std::string administratorsBefore = files.files.files.count(Beside) ? files.files.files[Beside] : "";
    bool written = true;
    try {
        SettingsFile(store, place.path).WriteInteger(ConstDef::SettingSection, ConstDef::ExitTimeKey, 7);
    } catch (const SettingsWriteError& error) {
        written = false;
        EXPECT_EQ(error.what(), c.refusal);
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
const char* const NotADirectory = "cannot create the folder /home/ann/.config: Not a directory";
const char* const NoEntry = "cannot create the folder /home/ann/.config/nixer: Permission denied";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlaceTest,
    ::testing::Values(
        // A folder that can be written keeps the file beside the program, as a portable Nixer does.
        Case{"WritableFolderWithFile", true, false, File::Present, File::Absent, true, "", Beside, 9,
             AdministratorsWithSeven, "", ""},
        Case{"WritableFolderWithoutFile", true, false, File::Absent, File::Present, true, "", Beside, 5,
             OnlySeven, "", ""},
        // Installed for the system and run by root, who may write there: still the user's own file.
        Case{"SystemInstallWritableByRoot", true, true, File::Present, File::Absent, true, "", UserFile, 9,
             AdministratorsWithSeven, "", ""},
        Case{"SystemInstallUsersFile", true, true, File::Present, File::Present, true, "", UserFile, 3,
             OnlySeven, "", ""},
        // An installed Nixer: the user's file, over the administrator's as defaults.
        Case{"AdministratorsFileOnly", false, false, File::Present, File::Absent, true, "", UserFile, 9,
             AdministratorsWithSeven, "", ""},
        Case{"UsersFileOverAdministrators", false, false, File::Present, File::Present, true, "", UserFile, 3,
             OnlySeven, "", ""},
        Case{"UsersFileOnly", false, false, File::Absent, File::Present, true, "", UserFile, 3, OnlySeven, "",
             ""},
        Case{"NoFileAtAll", false, false, File::Absent, File::Absent, true, "", UserFile, 5, OnlySeven, "",
             ""},
        // An administrator's file that cannot start the user's is passed over, naming it and why.
        Case{"AdministratorsFileUnreadable", false, true, File::Unreadable, File::Absent, true, "", UserFile,
             5, OnlySeven, "", Beside + ": the file cannot be read"},
        Case{"AdministratorsFileTooLarge", false, true, File::TooLarge, File::Absent, true, "", UserFile, 5,
             OnlySeven, "", Beside + ": the file is larger than 8 MiB"},
        Case{"AdministratorsFileOddUtf16", false, true, File::OddUtf16, File::Absent, true, "", UserFile, 5,
             OnlySeven, "", Beside + ": the file's UTF-16 text has an odd number of bytes"},
        // The user's own file makes the administrator's irrelevant, whatever is wrong with it.
        Case{"AdministratorsUnreadableUsersPresent", false, false, File::Unreadable, File::Present, true, "",
             UserFile, 3, OnlySeven, "", ""},
        // A user's file that cannot be read is never written over, nor replaced by the administrator's.
        Case{"UsersFileUnreadable", false, false, File::Present, File::Unreadable, true, "", UserFile, 5,
             std::nullopt, "Unable to write to " + UserFile + ": the file cannot be read", ""},
        // One that cannot be reached at all: the administrator's defaults apply, and the write says why.
        Case{"UsersFileUnreachable", false, true, File::Present, File::Unreachable, true, NoEntry, UserFile,
             9, std::nullopt, "Unable to write to " + UserFile + ": " + NoEntry, ""},
        Case{"UsersFolderUnusable", false, true, File::Present, File::Absent, true, NotADirectory, UserFile,
             9, std::nullopt, "Unable to write to " + UserFile + ": " + NotADirectory, ""},
        // No user folder known: the administrator's defaults, and writes refused saying why.
        Case{"NoUserFolder", false, false, File::Present, File::Absent, false, "", "Nixer.ini", 9,
             std::nullopt, "Unable to write to Nixer.ini: HOME is not set", ""},
        Case{"NoUserFolderAsRoot", true, true, File::Present, File::Absent, false, "", "Nixer.ini", 9,
             std::nullopt, "Unable to write to Nixer.ini: HOME is not set", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
