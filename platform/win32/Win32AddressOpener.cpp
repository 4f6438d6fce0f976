#include "Win32AddressOpener.h"

#include <windows.h>
// This needs windows.h first.
#include <shellapi.h>

#include "WideConversion.h"
#include "Win32Handles.h"

namespace nixer {

void Win32AddressOpener::open(const std::string& address) {
    const std::wstring target = Utf8ToWide(address);
    // The shell may hand the address to an extension that needs COM on the calling thread; a
    // thread that already has it keeps its own.
    const ComUse com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The shell's answer is not examined: there is nothing Nixer would do differently.
    ShellExecuteW(reinterpret_cast<HWND>(m_owner), L"open", target.c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace nixer
