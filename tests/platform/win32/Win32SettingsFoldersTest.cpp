#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "TempDir.h"
#include "WideConversion.h"
#include "Win32SettingsFolders.h"
#include "Win32TestFiles.h"

namespace nixer {
namespace {

using test::TempDir;

struct FolderCase {
    const char* name;
    // The folder to make below the temporary one, after making what stands in its way.
    std::function<std::string(const TempDir&)> prepare;
    const char* whyStarts;  // how the reason begins; "" when the folder is made
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class Win32SettingsFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(Win32SettingsFoldersTest, MakesTheWholePathOrSaysWhyNot) {
    const FolderCase& c = GetParam();
    TempDir dir;
    const std::string folder = c.prepare(dir);
    Win32SettingsFolders folders;
    std::string whyNot;
    const bool made = folders.createFolder(folder, whyNot);
    EXPECT_EQ(made, std::string_view(c.whyStarts).empty()) << whyNot;
    if (made) {
        // Looked up unit for unit, as the folder's own name.
        const DWORD attributes = GetFileAttributesW(Utf8PathToWide(folder).c_str());
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_EQ(whyNot, "");
    } else {
        EXPECT_TRUE(whyNot.starts_with(std::string(c.whyStarts) + folder + ": ")) << whyNot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32SettingsFoldersTest,
    ::testing::Values(
        FolderCase{"NestedLevels", [](const TempDir& d) { return d.file("Roaming\\Nixer\\"); }, ""},
        // A path whose first component no folder can be made of, as a share's server is: the
        // folder is there already and is taken as it is.
        FolderCase{"PresentBehindARootNoFolderCanBeMadeOf",
                   [](const TempDir& d) {
                       CreateDirectoryW(test::LongForm(d.file("Nixer")).c_str(), nullptr);
                       return WidePathToUtf8(test::LongForm(d.file("Nixer\\")));
                   },
                   ""},
        FolderCase{"FolderIsAFile",
                   [](const TempDir& d) {
                       test::WriteFileBytes(d.file("Nixer"), "");
                       return d.file("Nixer\\");
                   },
                   "cannot use the folder "},
        FolderCase{"ParentIsAFile",
                   [](const TempDir& d) {
                       test::WriteFileBytes(d.file("Roaming"), "");
                       return d.file("Roaming\\Nixer\\");
                   },
                   "cannot create the folder "}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer
