#include "Win32AddressOpener.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "Utf8.h"

namespace nixer {

void Win32AddressOpener::open(const std::string& address) {
    const std::wstring target = Utf8ToWide(address);
    // The shell's answer is not examined: there is nothing Nixer would do differently.
    ShellExecuteW(reinterpret_cast<HWND>(m_owner), L"open", target.c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace nixer
