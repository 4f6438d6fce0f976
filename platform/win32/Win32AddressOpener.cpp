#include "Win32AddressOpener.h"

#include <windows.h>
// These need windows.h first.
#include <objbase.h>
#include <shellapi.h>

#include "WideConversion.h"

namespace nixer {

void Win32AddressOpener::open(const std::string& address) {
    const std::wstring target = Utf8ToWide(address);
    // The shell may hand the address to an extension that needs COM on the calling thread; a
    // thread that already has it keeps its own (then this only counts one more use of it).
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The shell's answer is not examined: there is nothing Nixer would do differently.
    ShellExecuteW(reinterpret_cast<HWND>(m_owner), L"open", target.c_str(), L"", L"", SW_SHOWNORMAL);
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace nixer
