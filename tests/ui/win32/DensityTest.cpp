#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <windows.h>

#include <algorithm>
#include <string>

#include "Dpi.h"
#include "Win32Forms.h"
#include "WindowDesign.h"

namespace nixer::test {
namespace {

// Every window is laid out in pixels of the 96-dpi design; moved to a screen at 150 % it lays
// itself out again at 144 dpi, with fonts of that size rather than stretched pixels.
constexpr UINT Dpi150 = 144;

void MoveToDensity(HWND window, UINT dpi) {
    RECT suggested = OuterRect(window);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

RECT ClientRectOf(HWND control) {
    RECT rect = OuterRect(control);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int FontHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfHeight;
}

void ExpectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(Win32Density, TheMainWindowScalesItsButtonsSpacersAndFont) {
    Win32Forms forms;
    forms.create();
    TNixerForm& main = forms.main();
    MoveToDensity(main.handle(), Dpi150);
    RECT client{};
    GetClientRect(main.handle(), &client);
    // Exit at 5, 100 (68 x 25) in the 77-wide right panel below the 6-high top spacer.
    const int panelLeft = client.right - 116;  // 77 at 150 %, rounded
    ExpectRect(ClientRectOf(main.ExitButton()), {panelLeft + 8, 9 + 150, panelLeft + 110, 9 + 188});
    const RECT memo = ClientRectOf(main.IEMemo());
    EXPECT_EQ(memo.left, 6);
    EXPECT_EQ(memo.top, 9);
    EXPECT_EQ(memo.right, panelLeft);
    EXPECT_EQ(ClientRectOf(main.StatusBar()).top, client.bottom - 29);  // 19 at 150 %, rounded
    EXPECT_EQ(FontHeight(main.ExitButton()), -18);
    EXPECT_EQ(FontHeight(main.IEMemo()), -18);
}

TEST(Win32Density, TheDialogsScaleTheirClientAreaControlsAndFonts) {
    Win32Forms forms;
    forms.create();
    TSettingForm& setting = forms.setting();
    MoveToDensity(setting.handle(), Dpi150);
    RECT client{};
    GetClientRect(setting.handle(), &client);
    // 225 at 150 % for the design's Japanese texts; a longer text widens the dialog, and what
    // stands right of it moves by as much.
    const int grown = client.right - 338;
    const char* language = std::getenv("NIXER_TEST_LANGUAGE");
    if (language && std::string_view(language) == "ja") {
        EXPECT_EQ(grown, 0);
    } else {
        EXPECT_GE(grown, 0);
    }
    EXPECT_EQ(client.bottom, 149);  // 99 at 150 %
    ExpectRect(ClientRectOf(setting.OkButton()), {48, 96, 146, 134});
    const RECT upDown = ClientRectOf(setting.AutoCloseUpDown());
    ExpectRect({upDown.left, upDown.top, upDown.left + 22, upDown.bottom}, {290 + grown, 48, 312 + grown, 78});
    // Its edges are scaled from the grown design one by one, so its width may round one pixel more.
    EXPECT_NEAR(upDown.right - upDown.left, 22, 1);
    EXPECT_EQ(FontHeight(setting.AutoCloseCheckBox()), -18);

    TAboutForm& about = forms.about();
    MoveToDensity(about.handle(), Dpi150);
    GetClientRect(about.handle(), &client);
    EXPECT_EQ(client.right, 410);  // 273 at 150 %
    EXPECT_EQ(client.bottom, 290);
    EXPECT_EQ(FontHeight(about.ProductName()), -32);  // 21 at 150 %, rounded
    // The program icon drawn at its natural size for the density: the 48-pixel image.
    HICON icon = reinterpret_cast<HICON>(SendMessageW(about.ProgramIcon(), STM_GETICON, 0, 0));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 48);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

struct IconCase {
    UINT dpi;
    int about;  // the About dialog's program icon
    int small;  // the main window's title-bar icon
    int big;    // the main window's icon for the task switcher
};

class Win32IconDensity : public testing::TestWithParam<IconCase> {};

// Each density takes the icon file's image of its own size, never one scaled from another.
TEST_P(Win32IconDensity, TheIconsAreTheImagesOfTheirSize) {
    Win32Forms forms;
    forms.create();
    const IconCase& row = GetParam();
    MoveToDensity(forms.main().handle(), row.dpi);
    MoveToDensity(forms.about().handle(), row.dpi);
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageW(forms.about().ProgramIcon(), STM_GETICON, 0, 0))),
        row.about);
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageW(forms.main().handle(), WM_GETICON, ICON_SMALL, 0))),
        row.small);
    EXPECT_EQ(
        IconWidth(reinterpret_cast<HICON>(SendMessageW(forms.main().handle(), WM_GETICON, ICON_BIG, 0))),
        row.big);
}

INSTANTIATE_TEST_SUITE_P(Densities, Win32IconDensity,
                         testing::Values(IconCase{96, 32, 16, 32}, IconCase{120, 40, 20, 40},
                                         IconCase{144, 48, 24, 48}, IconCase{192, 64, 32, 64}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             return std::to_string(info.param.dpi) + "dpi";
                         });

class Win32MailDensity : public testing::TestWithParam<UINT> {};

// The mail address never starts inside the label before it, whatever the font sets it at.
TEST_P(Win32MailDensity, TheAddressStartsAfterItsLabel) {
    Win32Forms forms;
    forms.create();
    TAboutForm& about = forms.about();
    MoveToDensity(about.handle(), GetParam());
    const RECT label = ClientRectOf(about.MailLabel());
    const RECT address = ClientRectOf(about.MailAddressLabel());
    EXPECT_GE(address.left, label.right);
    // Not pushed further than it must go.
    const int designed =
        ScaleToDpi(Design::AboutWindow.inClient(Design::AboutWindow.at("MailAddressLabel")).left, GetParam());
    EXPECT_LE(address.left, std::max<LONG>(label.right, designed));
}

INSTANTIATE_TEST_SUITE_P(Densities, Win32MailDensity, testing::Values(96u, 144u, 192u),
                         [](const testing::TestParamInfo<UINT>& info) {
                             return std::to_string(info.param) + "dpi";
                         });

}  // namespace
}  // namespace nixer::test
