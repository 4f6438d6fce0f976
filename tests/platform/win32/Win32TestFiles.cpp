/*
 * Path helpers for the Win32 tests. The functions that touch the file system pass their UTF-8
 * paths through LongForm just before the Windows call, so they work past MAX_PATH. WinePath only
 * rewrites text.
 */
#include "Win32TestFiles.h"

#include "WideConversion.h"

namespace nixer::test {

std::wstring LongForm(const std::string& path) {
    std::wstring wide = Utf8ToWide(path);
    // The prefix turns off Windows' own slash conversion, so slashes are replaced first: "C:/a/b"
    // becomes "\\?\C:\a\b".
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return wide.starts_with(L"\\\\?\\") ? wide : L"\\\\?\\" + wide;
}

std::string MakeLongFolder(const std::string& base, std::size_t minimumLength) {
    std::string folder = base;
    // "設定 フォルダ" and a run of letters: 40 characters a level.
    const std::string level =
        "\xE8\xA8\xAD\xE5\xAE\x9A \xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80 "
        "abcdefghijklmnopqrstuvwxyz01234";
    // Counts UTF-16 units, not bytes. From a base of 20 with a minimum of 260, six levels give
    // exactly 260, so a seventh makes 300.
    while (Utf8ToWide(folder).size() <= minimumLength) {
        folder += level + "\\";
        CreateDirectoryW(LongForm(folder).c_str(), nullptr);
    }
    return folder;
}

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((LongForm(folder) + L"*").c_str(), &found);
    // A folder that can't be searched gives an empty set, like an empty one.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.insert(WideToUtf8(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(LongForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring WinePath(const std::string& unixPath) {
    std::wstring path = L"Z:" + Utf8ToWide(unixPath);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

}  // namespace nixer::test
