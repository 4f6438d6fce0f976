#include "Win32WindowSystem.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "SystemErrorText.h"
#include "Utf16Text.h"

namespace nixer {

namespace {

// Enough UTF-16 units for more characters than a sweep looks at (core keeps 254), so the cut is
// core's, by characters, not one of this buffer by code units.
constexpr int TitleBufferUnits = 2 * 256 + 1;

BOOL CALLBACK CollectWindow(HWND window, LPARAM collected) {
    reinterpret_cast<std::vector<HWND>*>(collected)->push_back(window);
    return TRUE;
}

HWND HandleOf(WindowId id) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
}

}  // namespace

std::optional<std::vector<TopLevelWindow>> Win32WindowSystem::topLevelWindows() {
    std::vector<HWND> handles;
    // CollectWindow never stops the enumeration, so FALSE means the system could not list.
    if (!EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&handles))) return std::nullopt;

    std::vector<TopLevelWindow> windows;
    windows.reserve(handles.size());
    wchar_t title[TitleBufferUnits];
    for (HWND handle : handles) {
        // For another process's window this reads the title the system keeps, without waiting
        // for that process; GetWindowTextLengthW would send it a message.
        const int length = GetWindowTextW(handle, title, TitleBufferUnits);
        TopLevelWindow window;
        window.id = static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(handle));
        // A title is any sequence of UTF-16 units; a lone surrogate keeps its own value, so two
        // different titles never read alike.
        if (length > 0)
            window.title = Utf16ToUtf8(std::string_view(reinterpret_cast<const char*>(title),
                                                        static_cast<std::size_t>(length) * sizeof(wchar_t)),
                                       ByteOrder::LittleEndian);
        windows.push_back(std::move(window));
    }
    return windows;
}

void Win32WindowSystem::postClose(WindowId window) {
    m_pending.push_back(window);
}

CloseReport Win32WindowSystem::flush() {
    CloseReport report;
    for (WindowId window : m_pending) {
        // lParam -1: the command came through a system accelerator, as Alt+F4 would give it.
        if (PostMessageW(HandleOf(window), WM_SYSCOMMAND, SC_CLOSE, static_cast<LPARAM>(-1))) {
            report.asked.push_back(window);
            continue;
        }
        const DWORD error = GetLastError();
        // A window destroyed since the listing needed no request.
        if (error == ERROR_INVALID_WINDOW_HANDLE) continue;
        report.failed.push_back({window, SystemErrorText(error)});
    }
    m_pending.clear();
    return report;
}

}  // namespace nixer
