/*
 * Puts real message boxes on screen through ErrorBoxNotices and checks what they show and where
 * they stand. In each test a second thread, started before showError, waits for the box by window
 * class and title, reads it and then posts IDOK to dismiss it. The locals captured by reference
 * carry its findings back, and the test thread checks them only after join.
 */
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
        // Read by control id; with room for 256 characters, at most 255 arrive before the
        // terminator.
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shownText = text;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // The type sits in the low style bits, so it is masked out before comparing; with no
            // icon static, stopIcon stays false.
            if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
            // System icons are shared, so loading IDI_HAND again yields the same handle and
            // comparing handles is enough.
            stopIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                       LoadIconW(nullptr, IDI_HAND);
        }
        // Posted last, since the box and its controls are gone once it is answered.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        answered = true;
    });
    ErrorBoxNotices().showError("Nixer Version 1.20", "C:\\nixer\\Nixer.ini を書き込めません");
    user.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(WideToUtf8(shownText), "C:\\nixer\\Nixer.ini を書き込めません");
    EXPECT_TRUE(stopIcon);
}

struct LongMessage {
    const char* name;
    std::string message;
    bool whole;  // shown whole, only broken into lines; else cut to fit, marked as cut
};

// Found by googletest through the argument's namespace; failures then print the short name instead
// of the object's contents.
void PrintTo(const LongMessage& m, std::ostream* os) {
    *os << m.name;
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

std::string LinesOf(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i) lines += "line " + std::to_string(i) + (i < count ? "\n" : "");
    return lines;
}

// Applied to both the message and the shown text, so breaks put in to fit the screen don't count
// as differences.
std::wstring WithoutLineBreaks(std::wstring text) {
    std::erase(text, L'\n');
    return text;
}

class Win32ErrorBoxFit : public ::testing::TestWithParam<LongMessage> {};

// However long a word or the whole text, the box lies within the screen's work area, its title
// and OK button within reach.
TEST_P(Win32ErrorBoxFit, StaysOnItsScreen) {
    const LongMessage& m = GetParam();
    std::atomic<bool> answered{false};
    std::wstring shownText;
    RECT frame{};
    RECT work{};
    std::thread user([&] {
        HWND box = nullptr;
        if (!WaitUntil([&] { return (box = FindWindowW(L"#32770", L"Nixer Version 1.20")) != nullptr; }))
            return;
        std::wstring text(65536, L'\0');
        // The returned length leaves out the terminator, so the resize trims the buffer to the
        // text itself.
        text.resize(static_cast<std::size_t>(GetDlgItemTextW(box, 0xFFFF, text.data(), 65536)));
        shownText = text;
        GetWindowRect(box, &frame);
        // GetMonitorInfoW needs the structure's size filled in beforehand.
        MONITORINFO screen{sizeof(screen)};
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &screen);
        work = screen.rcWork;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        answered = true;
    });
    ErrorBoxNotices().showError("Nixer Version 1.20", m.message);
    user.join();
    ASSERT_TRUE(answered);
    // Both rectangles are in screen coordinates, and touching an edge of the work area still
    // counts as inside.
    EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
                frame.bottom <= work.bottom)
        << "the box (" << frame.left << ", " << frame.top << ")-(" << frame.right << ", " << frame.bottom
        << ") is not within the work area (" << work.left << ", " << work.top << ")-(" << work.right << ", "
        << work.bottom << ")";
    const std::wstring message = WithoutLineBreaks(Utf8ToWide(m.message));
    const std::wstring shown = WithoutLineBreaks(shownText);
    if (m.whole) {
        EXPECT_EQ(shown, message);
    } else {
        ASSERT_TRUE(shown.ends_with(L"\u2026")) << WideToUtf8(shown);
        // Without its closing ellipsis, the cut text must be an unaltered beginning of the
        // message.
        EXPECT_TRUE(message.starts_with(shown.substr(0, shown.size() - 1))) << WideToUtf8(shown);
        // A bare ellipsis would pass the prefix check; more than 10 characters means at least 10
        // of the message remain.
        EXPECT_GT(shown.size(), 10U);
    }
}

// The first two have long stretches without spaces, so they fit only if broken inside a word; 400
// lines and 30000 letters must be cut.
INSTANTIATE_TEST_SUITE_P(
    Messages, Win32ErrorBoxFit,
    ::testing::Values(LongMessage{"FourHundredLetterValue",
                                  "\"" + std::string(400, 'W') + "\" is not a valid integer value.", true},
                      LongMessage{"LongJapanesePath",
                                  "Unable to write to C:\\" + Repeat("\xE8\xA8\xAD\xE5\xAE\x9A\\", 120) +
                                      "Nixer.ini: Access is denied (error 5)",
                                  true},
                      LongMessage{"TooManyLines", LinesOf(400), false},
                      LongMessage{"HugeWord", std::string(30000, 'W'), false}),
    [](const ::testing::TestParamInfo<LongMessage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer::test
