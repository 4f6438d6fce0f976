#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "ErrorBox.h"
#include "Wait.h"
#include "WideConversion.h"

namespace nixer::test {
namespace {

// The real message box, answered by a second thread as a user would.
TEST(Win32ErrorBox, IsAStopBoxTitledWithTheApplicationTitle) {
    std::atomic<bool> answered{false};
    std::wstring shownText;
    bool stopIcon = false;
    std::thread user([&] {
        HWND box = nullptr;
        const bool found = WaitUntil([&] {
            box = FindWindowW(L"#32770", L"Nixer Version 1.20");
            return box != nullptr;
        });
        if (!found) return;
        // The text and the icon are statics of the box.
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shownText = text;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
            stopIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                       LoadIconW(nullptr, IDI_HAND);
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        answered = true;
    });
    ErrorBoxNotices().showError("Nixer Version 1.20", "C:\\nixer\\Nixer.ini を書き込めません");
    user.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(WideToUtf8(shownText), "C:\\nixer\\Nixer.ini を書き込めません");
    EXPECT_TRUE(stopIcon);
}

}  // namespace
}  // namespace nixer::test
