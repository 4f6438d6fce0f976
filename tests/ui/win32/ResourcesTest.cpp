/*
 * Checks the resources linked into the running executable by asking Windows for them: which common
 * controls library was loaded, how the thread treats monitor density, what the version block says,
 * and whether the icon loads at four sizes. The tests share no state and create no window, so they
 * can run in any order.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CommonControls.h"
#include "ResourceIds.h"
#include "WideConversion.h"

namespace nixer::test {
namespace {

// The test executable carries the program's own resources, manifest included.

TEST(Win32Resources, TheManifestBringsCommonControlsSix) {
    // The library the program's own calls reach, which the manifest chose from the side-by-side
    // store (Wine's reports version 5.81 even there, so its folder tells).
    HMODULE comctl = nullptr;
    // The module is found from the address of a function inside it. UNCHANGED_REFCOUNT leaves the
    // library's reference count alone, so no FreeLibrary call has to follow.
    ASSERT_TRUE(GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&InitCommonControlsEx)), &comctl));
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(comctl, path, MAX_PATH);
    // The search below is case-sensitive, while the spelling of a Windows path can vary, so the
    // path is lowered first.
    CharLowerW(path);
    EXPECT_NE(std::wstring(path).find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."),
              std::wstring::npos)
        << WideToUtf8(path);
}

TEST(Win32Resources, TheManifestMakesTheProgramAwareOfEachMonitorsDensity) {
    using GetContextFunction = HANDLE(WINAPI*)();
    using AwarenessFunction = int(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // Both functions are looked up at run time because older systems lack them. Linking to them
    // directly would stop the whole test program from loading there, whereas a null result just
    // skips this test.
    auto getContext = reinterpret_cast<GetContextFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto awareness = reinterpret_cast<AwarenessFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!getContext || !awareness) GTEST_SKIP() << "this system has no per-monitor density";
    constexpr int PerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awareness(getContext()), PerMonitorAware);
}

TEST(Win32Resources, TheVersionIsTheProgramsOwn) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // VerQueryValueW returns pointers into `data`, not copies, so the buffer must outlive both
    // `fixed` and `text`.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word holds the major version and the low word the minor one, so 1.20 is stored as 1
    // and 20.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 20u);
    wchar_t* text = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\041104B0\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(WideToUtf8(text), "1.20");
}

TEST(Win32Resources, TheIconHasItsDesignSizesAndLargerOnesForDenserScreens) {
    for (int size : {16, 24, 32, 48}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_NIXER), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        // GetIconInfo creates new bitmaps for the colour image and the mask. The caller owns them,
        // so both are deleted below, as is the icon, which was loaded without LR_SHARED.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

}  // namespace
}  // namespace nixer::test
