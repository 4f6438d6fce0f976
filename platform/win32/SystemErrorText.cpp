/*
 * Looks a code up in the system's message table and tidies the words; a code without any gives
 * just the number.
 */
#include "SystemErrorText.h"

#include <windows.h>

#include "WideConversion.h"

namespace nixer {

std::string SystemErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in `text`, hence the cast and the
    // LocalFree. Placeholders such as %1 stay as they are, since no arguments are passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text ? text : L"", length);
    if (text) LocalFree(text);
    // The system ends its words with a full stop and a line break.
    while (!words.empty() &&
           (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    const std::string number = "error " + std::to_string(code);
    return words.empty() ? number : WideToUtf8(words) + " (" + number + ")";
}

}  // namespace nixer
