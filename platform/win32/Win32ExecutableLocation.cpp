#include "Win32ExecutableLocation.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "Utf8.h"

namespace nixer {

namespace {

// Longer than any path the system accepts (32,767 units), so a full buffer beyond it is an error.
constexpr DWORD LongestPathUnits = 32768;

}  // namespace

std::optional<std::string> Win32ExecutableLocation::directory(std::string& whyNot) {
    std::wstring path(std::max(m_firstBufferUnits, 1U), L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            whyNot = "GetModuleFileNameW failed with error " + std::to_string(GetLastError());
            return std::nullopt;
        }
        // A full buffer means the name was cut short.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= LongestPathUnits) {
            whyNot = "the executable's path is longer than the system allows";
            return std::nullopt;
        }
        path.resize(path.size() * 2);
    }
    // The folder keeps its final separator; a drive alone ("C:") ends at its colon.
    const std::size_t end = path.find_last_of(L"\\:");
    if (end == std::wstring::npos) {
        whyNot = "the executable's path has no folder: " + WideToUtf8(path);
        return std::nullopt;
    }
    return WideToUtf8(std::wstring_view(path).substr(0, end + 1));
}

}  // namespace nixer
