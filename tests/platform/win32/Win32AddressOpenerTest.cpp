#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "ChildProgram.h"
#include "TempDir.h"
#include "Wait.h"
#include "WideConversion.h"
#include "Win32AddressOpener.h"
#include "Win32TestFiles.h"

namespace nixer {
namespace {

using namespace std::chrono_literals;

// The shell's "open" on a program starts it; a program of the tests' own shows that the address
// reached the shell whole, Japanese and spaces included, without starting a real browser.
TEST(Win32AddressOpenerTest, HandsTheAddressToTheShellsOpenVerb) {
    test::TempDir dir;
    const std::string folder = dir.file("\xE9\x96\x8B\xE3\x81\x8F test\\");
    ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr));
    const std::string program = folder + "\xE3\x83\x98\xE3\x83\xAB\xE3\x83\x91 helper.exe";
    ASSERT_TRUE(CopyFileW((test::TestProgramFolder() + L"Win32Helper.exe").c_str(),
                          Utf8ToWide(program).c_str(), FALSE));

    Win32AddressOpener opener;
    opener.open(program);
    EXPECT_TRUE(test::WaitUntil([&] { return test::Exists(program + ".opened"); }, 30s));
}

}  // namespace
}  // namespace nixer
