#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TempDir.h"
#include "WideConversion.h"
#include "Win32ExecutableLocation.h"
#include "Win32FileStore.h"
#include "Win32TestFiles.h"

namespace nixer {
namespace {

struct Placement {
    const char* what;
    std::function<std::string(const test::TempDir&)> folder;  // UTF-8, ending with a separator
};

class Win32ExecutableLocationPlaced : public ::testing::TestWithParam<Placement> {};

// A copy of the helper program, run from the folder, says where it is.
TEST_P(Win32ExecutableLocationPlaced, IsTheFolderTheProgramRunsFrom) {
    test::TempDir dir;
    const std::string folder = GetParam().folder(dir);
    const std::string program = folder + "Win32Helper.exe";
    ASSERT_TRUE(CopyFileW((test::TestProgramFolder() + L"Win32Helper.exe").c_str(),
                          test::LongForm(program).c_str(), FALSE));
    test::ChildProgram helper(Utf8ToWide(program), {L"where", Utf8ToWide(dir.file("where.txt"))});
    ASSERT_TRUE(helper.started()) << "Windows error " << helper.startError();
    ASSERT_EQ(helper.wait(), 0U);
    const std::string where = test::ReadFileBytes(dir.file("where.txt"));
    EXPECT_EQ(where, folder);

    Win32FileStore store;
    ASSERT_TRUE(store.replace(where + "Nixer.ini", "[Setting]\r\n"));
    EXPECT_EQ(store.read(folder + "Nixer.ini"), "[Setting]\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, Win32ExecutableLocationPlaced,
    ::testing::Values(Placement{"plain", [](const test::TempDir& d) { return d.path(); }},
                      Placement{"Japanese",
                                [](const test::TempDir& d) {
                                    const std::string folder = d.file(
                                        "\xE3\x83\x8B\xE3\x82\xAF\xE3\x82\xB5 \xE8\xA8\xAD\xE5\xAE\x9A\\");
                                    CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr);
                                    return folder;
                                }},
                      // Programs start only from paths shorter than MAX_PATH (under Wine whatever
                      // the form), so the longer ones are met below through the buffer's growth.
                      Placement{"near MAX_PATH",
                                [](const test::TempDir& d) { return test::MakeLongFolder(d.path(), 200); }}),
    [](const ::testing::TestParamInfo<Placement>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

class Win32ExecutableLocationBuffer : public ::testing::TestWithParam<unsigned> {};

// Whatever the first buffer's size, the name is read whole: the buffer grows until it fits.
TEST_P(Win32ExecutableLocationBuffer, GrowsUntilTheWholePathFits) {
    Win32ExecutableLocation location(GetParam());
    std::string whyNot;
    EXPECT_EQ(location.directory(whyNot), WideToUtf8(test::TestProgramFolder()));
    EXPECT_EQ(whyNot, "");
}

INSTANTIATE_TEST_SUITE_P(FirstSizes, Win32ExecutableLocationBuffer, ::testing::Values(1U, 7U, 64U, MAX_PATH));

struct ModulePathCase {
    const char* what;
    std::wstring modulePath;
    std::optional<std::string> folder;  // UTF-8 path
    friend void PrintTo(const ModulePathCase& row, std::ostream* out) { *out << row.what; }
};

class Win32ExecutableFolder : public ::testing::TestWithParam<ModulePathCase> {};

// The folder of the path the system gives, in units the file store turns back into that very folder.
TEST_P(Win32ExecutableFolder, IsTheModulePathUpToItsLastSeparatorExactly) {
    std::string whyNot;
    const std::optional<std::string> folder = ExecutableFolder(GetParam().modulePath, whyNot);
    EXPECT_EQ(folder, GetParam().folder);
    EXPECT_EQ(whyNot.empty(), folder.has_value()) << whyNot;
    if (!folder) return;
    const std::wstring& path = GetParam().modulePath;
    EXPECT_EQ(Utf8PathToWide(*folder), path.substr(0, path.find_last_of(L"\\:") + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Win32ExecutableFolder,
    ::testing::Values(
        ModulePathCase{"Plain", L"C:\\Tools\\Nixer.exe", "C:\\Tools\\"},
        ModulePathCase{"DriveOnly", L"C:Nixer.exe", "C:"},
        ModulePathCase{"NoFolder", L"Nixer.exe", std::nullopt},
        ModulePathCase{"Japanese", L"C:\\\u8A2D\u5B9A\\Nixer.exe", "C:\\\xE8\xA8\xAD\xE5\xAE\x9A\\"},
        // Windows takes any UTF-16 units in a name, a lone surrogate too, which UTF-8 cannot hold.
        ModulePathCase{"LoneSurrogate", L"C:\\Nixer \xDC00 folder\\Nixer.exe",
                       "C:\\Nixer \xED\xB0\x80 folder\\"},
        ModulePathCase{"LoneSurrogateInTheName", L"D:\\x\\Nixer\xD800.exe", "D:\\x\\"}),
    [](const ::testing::TestParamInfo<ModulePathCase>& info) { return std::string(info.param.what); });

// A real folder whose name holds a lone surrogate, with one beside it named as if U+FFFD stood in
// its place. The Nixer.ini beside an executable in the first is read and written there, never in
// the look-alike. Where the system refuses such names altogether (Wine does), every use of that
// file is refused, and the look-alike is still left alone.
TEST(Win32ExecutableLocation, AFolderWithALoneSurrogateKeepsItsOwnNixerIni) {
    test::TempDir dir;
    const std::wstring exactFolder = Utf8ToWide(dir.path()) + L"Nixer \xDC00 folder\\";
    const std::string lookAlike = dir.path() + "Nixer \xEF\xBF\xBD folder\\";
    ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(lookAlike).c_str(), nullptr));
    test::WriteFileBytes(lookAlike + "Nixer.ini", "[Setting]\r\nExitTime=7\r\n");
    const bool systemKeepsTheName = CreateDirectoryW(exactFolder.c_str(), nullptr) != 0;

    std::string whyNot;
    const std::optional<std::string> folder = ExecutableFolder(exactFolder + L"Nixer.exe", whyNot);
    ASSERT_TRUE(folder) << whyNot;
    if (systemKeepsTheName) {
        // The running program finds the same folder.
        const std::wstring program = exactFolder + L"Win32Helper.exe";
        ASSERT_TRUE(
            CopyFileW((test::TestProgramFolder() + L"Win32Helper.exe").c_str(), program.c_str(), FALSE));
        test::ChildProgram helper(program, {L"where", Utf8ToWide(dir.file("where.txt"))});
        ASSERT_TRUE(helper.started()) << "Windows error " << helper.startError();
        ASSERT_EQ(helper.wait(), 0U);
        EXPECT_EQ(test::ReadFileBytes(dir.file("where.txt")), *folder);
    }
    Win32FileStore store;
    const std::string settings = *folder + "Nixer.ini";
    EXPECT_EQ(store.read(settings), std::nullopt);
    EXPECT_EQ(store.replace(settings, "[Setting]\r\nExitTime=2\r\n").done, systemKeepsTheName);
    EXPECT_EQ(store.read(settings),
              systemKeepsTheName ? std::optional<std::string>("[Setting]\r\nExitTime=2\r\n") : std::nullopt);
    EXPECT_EQ(test::ReadFileBytes(lookAlike + "Nixer.ini"), "[Setting]\r\nExitTime=7\r\n");
    EXPECT_EQ(test::NamesIn(lookAlike), std::set<std::string>{"Nixer.ini"});
}

}  // namespace
}  // namespace nixer
