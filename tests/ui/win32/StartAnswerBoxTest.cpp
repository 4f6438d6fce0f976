/*
 * Runs ShowStartAnswer for each request kind on the test thread while a second thread finds the
 * box, reads its text and icon, and presses OK. The call blocks until the box closes, so the
 * answering thread must be started first. The results pass back through locals captured by
 * reference and are compared after the join.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "StartAnswerBox.h"
#include "Wait.h"
#include "WideConversion.h"

namespace nixer::test {
namespace {

struct Case {
    const char* name;
    StartRequest request;
    const char* text;
    int exitStatus;
    // UTF-8, without the final newline that the given text ends in.
    const char* shownText;
    LPCWSTR icon;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class StartAnswerBoxTest : public ::testing::TestWithParam<Case> {};

// The real message box, answered by a second thread as a user would.
TEST_P(StartAnswerBoxTest, ShowsTheTextWithItsIconTitledNixer) {
    const Case& c = GetParam();
    std::atomic<bool> answered{false};
    std::wstring shownText;
    bool iconAsExpected = false;
    std::thread user([&] {
        HWND box = nullptr;
        // Searching by title as well as by the dialog class is what checks the title: a box titled
        // otherwise is not found and answered stays false.
        if (!WaitUntil([&] { return (box = FindWindowW(L"#32770", L"Nixer")) != nullptr; })) return;
        wchar_t text[1024] = {};
        // A message box gives its text control the id 0xFFFF.
        GetDlgItemTextW(box, 0xFFFF, text, 1024);
        shownText = text;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // The mask leaves only the static control's type, so other style bits cannot hide the
            // icon.
            if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
            // Stock icons are shared, so loading the same one again gives the same handle and
            // comparing handles is enough.
            iconAsExpected =
                reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == LoadIconW(nullptr, c.icon);
        }
        // Posted, not sent, so this thread does not wait on the box's own closing.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        answered = true;
    });
    ShowStartAnswer(StartAnswer{c.request, c.text, c.exitStatus});
    // The text and the icon flag are plain variables written by the other thread; only after the
    // join may they be read.
    user.join();
    // Stops here if no box was found, as the two values below would then be mere defaults.
    ASSERT_TRUE(answered);
    EXPECT_EQ(WideToUtf8(shownText), c.shownText);
    EXPECT_TRUE(iconAsExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartAnswerBoxTest,
    ::testing::Values(Case{"Version", StartRequest::Version, "Nixer 1.20\n", 0, "Nixer 1.20", IDI_ASTERISK},
                      Case{"Help", StartRequest::Help, "Usage: Nixer [OPTION]\n\n-h: help\n", 0,
                           "Usage: Nixer [OPTION]\n\n-h: help", IDI_ASTERISK},
                      // The box wraps each paragraph itself, once: a line the console's text
                      // broke within a sentence goes on in the line before it.
                      Case{"HelpParagraphs", StartRequest::Help,
                           "Usage: Nixer [OPTION]\n"
                           "       Nixer --list\n"
                           "Closes every window whose title contains \"Microsoft Internet Explorer\",\n"
                           "then ends by itself after the delay set in Nixer.ini.\n"
                           "With --list it shows no window.\n\n"
                           "-h, --help, /?: show this help and exit\n--version: show the version and exit\n\n"
                           "Exit status: 0 a window matched, 1 none matched, 2 usage error, 3 the window\n"
                           "list or a close request failed, 4 a window asked is\n"
                           "still open after --wait.\n",
                           0,
                           "Usage: Nixer [OPTION]\n"
                           "       Nixer --list\n"
                           "Closes every window whose title contains \"Microsoft Internet Explorer\", then "
                           "ends by itself after the delay set in Nixer.ini.\n"
                           "With --list it shows no window.\n\n"
                           "-h, --help, /?: show this help and exit\n--version: show the version and exit\n\n"
                           "Exit status: 0 a window matched, 1 none matched, 2 usage error, 3 the window "
                           "list or a close request failed, 4 a window asked is still open after --wait.",
                           IDI_ASTERISK},
                      Case{"Refused", StartRequest::Refused,
                           "nixer: unknown option '-x'; see 'Nixer --help'\n", 2,
                           "nixer: unknown option '-x'; see 'Nixer --help'", IDI_HAND}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nixer::test
