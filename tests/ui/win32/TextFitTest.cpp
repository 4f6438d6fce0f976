/*
 * Checks, for the main, setting and about windows at three densities, that captions fit their
 * controls and that controls end inside the client area. Each case creates fresh forms, moves one
 * window to the density by message, then walks the design's control list and measures the real
 * child windows. A picture of the window can be saved at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "CaptionFit.h"
#include "DialogTemplate.h"
#include "Win32Forms.h"
#include "WindowDesign.h"

namespace nixer::test {
namespace {

// In the language the run's UI language chose.
struct FitCase {
    const Design::Window* design;
    UINT dpi;
};

// The density becomes a percentage, so 144 dpi gives 144 * 100 / 96 = 150. Multiplying first
// matters: 144 / 96 alone would be cut to 1.
std::string Name(const FitCase& c) {
    return std::string(c.design->name) + std::to_string(c.dpi * 100 / 96);
}

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << Name(c);
}

RECT RectIn(HWND window, HWND control) {
    RECT rect = OuterRect(control);
    // A RECT is laid out as two POINTs, hence the count of 2; a null source window means screen
    // coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Where NIXER_SCREENSHOT_DIR names a folder, the window's client area as shown is kept there as a
// bitmap, to be looked at; that takes a graphics driver that draws, Wine's X11 one on an Xvfb.
void KeepScreenshot(Win32Forms& forms, HWND window, const std::string& name) {
    const char* folder = std::getenv("NIXER_SCREENSHOT_DIR");
    if (!folder) return;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    // Gives the controls time to handle their paint messages before the copy.
    forms.runFor(500);
    RECT client{};
    GetClientRect(window, &client);
    HDC shown = GetDC(window);
    HDC memory = CreateCompatibleDC(shown);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(shown, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
    // GDI may batch the copy; it must be finished before the pixels are read straight from memory.
    GdiFlush();
    // Bitmap rows are padded to a multiple of 4 bytes: 359 pixels take 1077 bytes, stored as 1080.
    const DWORD stride = ((client.right * 3 + 3) / 4) * 4;
    const DWORD size = stride * static_cast<DWORD>(client.bottom);
    BITMAPFILEHEADER file{0x4D42,
                          static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0,
                          0, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    const std::string path = std::string(folder) + "\\win32-" + name + ".bmp";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof(file), 1, out);
        std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
        std::fwrite(bits, 1, size, out);
        std::fclose(out);
    }
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, shown);
    ShowWindow(window, SW_HIDE);
}

class Win32TextFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(Win32TextFitTest, EveryCaptionFitsItsControlInsideTheWindow) {
    const FitCase& c = GetParam();
    Win32Forms forms;
    forms.create();
    const std::string_view name = c.design->name;
    // A design that is neither of the two dialogs falls through to the main window.
    HWND window = name == Design::SettingWindow.name ? forms.setting().handle()
                  : name == Design::AboutWindow.name ? forms.about().handle()
                                                     : forms.main().handle();
    RECT suggested = OuterRect(window);
    // Stands in for a real monitor change: both halves of wParam carry the density, and the
    // suggested frame is simply the present one. It must come before any measuring.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    GetClientRect(window, &client);
    int measured = 0;
    for (const Design::Control& control : c.design->controls) {
        if (control.kind == Design::Kind::Panel) continue;  // painted, no window
        HWND child = GetDlgItem(window, ControlId(*c.design, control.name));
        ASSERT_NE(child, nullptr) << control.name;
        // Controls for which no caption room is given are left out of the count, but their right
        // edge is still checked below.
        if (const std::optional<Design::CaptionRoom> caption = CaptionRoomOf(child, control.kind, c.dpi)) {
            ++measured;
            EXPECT_LE(caption->needed, caption->room) << control.name << " \"" << TextOf(child) << "\"";
        }
        EXPECT_LE(RectIn(window, child).right, client.right) << control.name;
    }
    // Without this, a window where nothing could be measured would pass.
    EXPECT_GT(measured, 0);
    const char* language = std::getenv("NIXER_TEST_LANGUAGE");
    KeepScreenshot(forms, window, std::string(language ? language : "en") + "-" + Name(c));
}

// Three windows at 100, 150 and 200 percent make nine cases.
std::vector<FitCase> AllCases() {
    std::vector<FitCase> cases;
    for (const Design::Window* design : {&Design::MainWindow, &Design::SettingWindow, &Design::AboutWindow}) {
        for (UINT dpi : {96u, 144u, 192u}) cases.push_back({design, dpi});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, Win32TextFitTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return Name(info.param); });

}  // namespace
}  // namespace nixer::test
