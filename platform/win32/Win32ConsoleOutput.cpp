/*
 * Writes UTF-8 text to a standard stream, choosing the route by what the stream is: a console gets
 * converted UTF-16, a file or pipe the bytes themselves. Both routes loop until everything is
 * taken, and the first failure ends the write with the system's reason.
 */
#include "Win32ConsoleOutput.h"

#include <windows.h>

#include <algorithm>

#include "SystemErrorText.h"
#include "WideConversion.h"

namespace nixer {

std::string WriteStandard(unsigned long which, std::string_view text) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == INVALID_HANDLE_VALUE) return SystemErrorText(GetLastError());
    // A program started without the stream, as `>&-` or a detached start leaves it.
    if (handle == nullptr) return SystemErrorText(ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    // Succeeds only for a console handle, so it serves as the test; the mode itself is not used.
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = Utf8ToWide(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            // Success with nothing written counts as failure too, since the loop would otherwise
            // never advance.
            if (!WriteConsoleW(handle, wide.data() + done, chunk, &written, nullptr) || written == 0)
                return SystemErrorText(GetLastError());
            done += written;
        }
        return {};
    }
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        // The cap keeps the length within a DWORD: 2,500,000 bytes are offered as 1,048,576,
        // 1,048,576 and 402,848 when each write takes its whole chunk.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        if (!WriteFile(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
            return SystemErrorText(GetLastError());
        done += written;
    }
    return {};
}

std::string Win32ConsoleOutput::write(std::string_view record) {
    return WriteStandard(STD_OUTPUT_HANDLE, record);
}

std::string Win32ConsoleOutput::flush() {
    // Nothing is held back: every record went out whole as it was written.
    return {};
}

void Win32ConsoleOutput::say(std::string_view line) {
    WriteStandard(STD_ERROR_HANDLE, std::string(line) + "\n");
}

}  // namespace nixer
