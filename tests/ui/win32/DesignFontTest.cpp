#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "TestLanguage.h"
#include "WideConversion.h"
#include "Win32Forms.h"
#include "Win32Handles.h"
#include "WindowDesign.h"

namespace nixer::test {
namespace {

std::vector<HWND> ChildrenOf(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// Every control asks for the design face in the character set of the language it shows: the
// font mapper weighs the set above the face, so English asked in the Japanese set gets a
// Japanese font, or none where the system has none. What it is served is in that set too.
TEST(Win32DesignFont, EveryControlAsksAndIsServedTheDesignFaceInItsLanguagesCharacterSet) {
    const BYTE expected = InTestLanguage("en", "ja") == "ja" ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    Win32Forms forms;
    forms.create();
    int checked = 0;
    for (HWND form : {forms.main().handle(), forms.setting().handle(), forms.about().handle()}) {
        for (HWND control : ChildrenOf(form)) {
            const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            if (!font) continue;
            wchar_t className[64] = {};
            GetClassNameW(control, className, 64);
            LOGFONTW asked{};
            ASSERT_NE(GetObjectW(font, sizeof(asked), &asked), 0);
            EXPECT_EQ(WideToUtf8(asked.lfFaceName), Design::FontFamily) << WideToUtf8(className);
            EXPECT_EQ(asked.lfCharSet, expected) << WideToUtf8(className);
            const WindowDc dc(control);
            const HGDIOBJ old = SelectObject(dc.get(), font);
            TEXTMETRICW served{};
            GetTextMetricsW(dc.get(), &served);
            SelectObject(dc.get(), old);
            EXPECT_EQ(served.tmCharSet, expected) << WideToUtf8(className);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace nixer::test
