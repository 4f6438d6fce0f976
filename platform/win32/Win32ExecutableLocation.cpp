#include "Win32ExecutableLocation.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "WideConversion.h"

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
    return ExecutableFolder(path, whyNot);
}

std::optional<std::string> ExecutableFolder(std::wstring_view modulePath, std::string& whyNot) {
    // The folder keeps its final separator; a drive alone ("C:") ends at its colon.
    const std::size_t end = modulePath.find_last_of(L"\\:");
    if (end == std::wstring_view::npos) {
        whyNot = "the executable's path has no folder: " + WideToUtf8(modulePath);
        return std::nullopt;
    }
    // Exactly as the system names it, so the file beside it is found whatever its name holds.
    return WidePathToUtf8(modulePath.substr(0, end + 1));
}

}  // namespace nixer
