#include "Win32SettingsFolders.h"

#include <windows.h>
// After windows.h, which they need; initguid.h first, so that the folder identifiers are defined
// here, each kept only when used, rather than taken from mingw's libuuid with its whole table.
#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "SystemErrorText.h"
#include "WideConversion.h"

namespace nixer {

std::optional<std::string> Win32SettingsFolders::userFolder(std::string& whyNot) {
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) {
        CoTaskMemFree(path);
        whyNot = "the system names no application data folder";
        return std::nullopt;
    }
    std::string folder = WidePathToUtf8(path) + "\\Nixer\\";
    CoTaskMemFree(path);
    return folder;
}

bool Win32SettingsFolders::isSystemInstall(const std::string&) {
    // The installer puts Nixer in the user's own programs folder, which is the user's to write.
    return false;
}

bool Win32SettingsFolders::canCreateFileIn(const std::string& folder) {
    // A new file of a name no one else uses, gone again when closed.
    // The numbers through std::to_string: std::to_wstring formats with swprintf, whose code
    // would be linked for this one name.
    const std::wstring name =
        Utf8PathToWide(folder + ".Nixer.ini.probe-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(GetTickCount64()));
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool Win32SettingsFolders::createFolder(const std::string& folder, std::string& whyNot) {
    std::wstring path = Utf8PathToWide(folder);
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    // The shell's call makes every missing level of a whole path, a share's (\\server\share\...)
    // included, where creating each level from the start would stumble on the server's name.
    const int result = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS) {
        whyNot = "cannot create the folder " + folder + ": " + SystemErrorText(static_cast<DWORD>(result));
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        whyNot = "cannot use the folder " + folder + ": " +
                 SystemErrorText(attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
        return false;
    }
    return true;
}

}  // namespace nixer
