// Opens top-level windows for the window-system tests and reports the close requests they get.
//   TestWindows <spec> <report> <ready>
// Each line of the UTF-8 file <spec> is "<shown|hidden> <close|ignore> <title>", the title in
// WTF-8, so that it may hold a lone surrogate, as a title on Windows may. Every
// WM_SYSCOMMAND SC_CLOSE a window receives adds "<line number> <lParam>" to <report>; a window
// marked "ignore" then stays open, as a program asking about unsaved work would. <ready> is
// written once every window exists. The program runs until it is ended.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WideConversion.h"

namespace {

struct Spec {
    bool shown = true;
    bool ignoresClose = false;
    std::string title;
};

std::wstring g_report;

void AppendReport(const std::string& line) {
    const HANDLE file = CreateFileW(g_report.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LONG_PTR index = GetWindowLongPtrW(window, GWLP_USERDATA);
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                AppendReport(std::to_string(index & 0xFFFF) + " " +
                             std::to_string(static_cast<long long>(lParam)) + "\n");
            }
            break;
        case WM_CLOSE:
            if (index & 0x10000) return 0;
            DestroyWindow(window);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<Spec> ReadSpec(const std::wstring& path) {
    std::vector<Spec> specs;
    std::ifstream in{std::filesystem::path(path)};
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        Spec spec;
        spec.shown = line.substr(0, first) == "shown";
        spec.ignoresClose = line.substr(first + 1, second - first - 1) == "ignore";
        spec.title = line.substr(second + 1);
        specs.push_back(spec);
    }
    return specs;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: TestWindows <spec> <report> <ready>\n", stderr);
        return 2;
    }
    g_report = argv[2];
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"NixerTestWindow";
    if (!RegisterClassW(&windowClass)) return 1;

    const std::vector<Spec> specs = ReadSpec(argv[1]);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const HWND window =
            CreateWindowExW(0, windowClass.lpszClassName, nixer::Utf8PathToWide(specs[i].title).c_str(),
                            WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr, instance, nullptr);
        if (!window) return 1;
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          static_cast<LONG_PTR>(i + 1) | (specs[i].ignoresClose ? 0x10000 : 0));
        if (specs[i].shown) ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    const HANDLE ready =
        CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(ready);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
