#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TempDir.h"
#include "Utf8.h"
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
    ASSERT_TRUE(helper.started()) << "error " << GetLastError();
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

}  // namespace
}  // namespace nixer
