#include "Win32SettingsFolders.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "WideConversion.h"

namespace nixer {

std::optional<std::string> Win32SettingsFolders::userFolder(std::string& whyNot) {
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) {
        CoTaskMemFree(path);
        whyNot = "the system names no application data folder";
        return std::nullopt;
    }
    std::string folder = WideToUtf8(path) + "\\Nixer\\";
    CoTaskMemFree(path);
    return folder;
}

bool Win32SettingsFolders::canCreateFileIn(const std::string& folder) {
    // A new file of a name no one else uses, gone again when closed.
    const std::wstring name = Utf8ToWide(folder) + L".Nixer.ini.probe-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64());
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool Win32SettingsFolders::createFolder(const std::string& folder) {
    const std::wstring path = Utf8ToWide(folder);
    // Each missing level in turn, after the drive or share.
    for (std::size_t end = path.find(L'\\', 3); end != std::wstring::npos; end = path.find(L'\\', end + 1)) {
        const std::wstring level = path.substr(0, end);
        if (!CreateDirectoryW(level.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace nixer
