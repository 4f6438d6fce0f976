#include "Win32FileStore.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <set>
#include <string_view>

#include "SystemErrorText.h"
#include "WideConversion.h"

namespace nixer {

namespace {

// What our temporary files end with, after "<file name>.<random hex>".
constexpr std::wstring_view TemporarySuffix = L".tmp";
constexpr std::size_t RandomDigits = 8;
// Windows refuses to rename over a file while any program has it open, even one that allows
// it: a reader, another writer in its last instant, a virus scanner. Such moments are short.
constexpr int RenameAttempts = 25;
constexpr DWORD RenamePauseMilliseconds = 8;
// What a replacement takes over from the file it replaces.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool close() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }
    void reset(HANDLE handle) {
        close();
        m_handle = handle;
    }

private:
    HANDLE m_handle;
};

// The path in the form that lifts the MAX_PATH limit: absolute, with the \\?\ prefix, which
// also means no further processing, so "/" and ".." are resolved first. Relative paths and
// device names stay as they are.
std::wstring SystemPath(const std::string& path) {
    std::wstring wide = Utf8PathToWide(path);
    if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
    const bool driveAbsolute = wide.size() >= 3 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    const bool unc =
        wide.size() >= 2 && (wide[0] == L'\\' || wide[0] == L'/') && (wide[1] == L'\\' || wide[1] == L'/');
    if (!driveAbsolute && !unc) return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    if (unc) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Folder (with its final separator) and name of a full path.
std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& path) {
    const std::size_t end = path.find_last_of(L"\\/:");
    if (end == std::wstring::npos) return {L"", path};
    return {path.substr(0, end + 1), path.substr(end + 1)};
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::set<std::wstring> NamesMatching(const std::wstring& folder, const std::wstring& pattern) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Deletes a file only when no process has it open: a write in progress holds its temporary
// file without sharing, so what can be opened exclusively has no writer left.
void DeleteIfAbandoned(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// Temporary files of writes that ended before putting theirs in place (a killed process).
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& name) {
    for (const std::wstring& stray : NamesMatching(folder, name + L".*" + std::wstring(TemporarySuffix))) {
        const std::wstring_view middle = std::wstring_view(stray).substr(
            name.size() + 1, stray.size() - name.size() - 1 - TemporarySuffix.size());
        if (middle.size() != RandomDigits ||
            middle.find_first_not_of(L"0123456789abcdef") != std::wstring_view::npos)
            continue;
        DeleteIfAbandoned(folder + stray);
    }
}

std::wstring RandomHex() {
    std::random_device seed;
    std::mt19937 random(seed());
    std::wstring digits;
    for (std::size_t i = 0; i < RandomDigits; ++i) digits += L"0123456789abcdef"[random() % 16];
    return digits;
}

// Writes a fresh file next to the target, with the given attributes, and leaves it open in
// `file`: while open it is no stray to another writer, yet may be renamed. Its full path, or
// empty when the system refuses, with the system's error code in `error`.
std::wstring WriteTemporary(const std::wstring& folder, const std::wstring& name, std::string_view content,
                            DWORD attributes, Handle& file, DWORD& error) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::wstring path = folder + name + L"." + RandomHex() + std::wstring(TemporarySuffix);
        // Readers may open it once it is renamed into place and still open here.
        file.reset(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS) continue;
            return {};
        }
        FILE_BASIC_INFO basic{};  // times left at zero stay as they are
        basic.FileAttributes = attributes;
        const bool written = WriteAll(file.get(), content) &&
                             (attributes == 0 ||
                              SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic)) &&
                             FlushFileBuffers(file.get());
        if (written) return path;
        error = GetLastError();
        // Goes once closed.
        DeleteFileW(path.c_str());
        file.close();
        return {};
    }
    return {};
}

// A refusal in the system's words.
Replacement RefusedBecause(DWORD error) {
    return Replacement::Refused(SystemErrorText(error));
}

}  // namespace

std::optional<std::string> Win32FileStore::read(const std::string& path) {
    Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    // A named pipe or a device is no settings file, and reading one might never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > ReadLimitBytes)
        return std::nullopt;

    std::string content;
    char buffer[16384];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) return std::nullopt;
        if (count == 0) break;
        content.append(buffer, count);
        // The file may have grown since its size was asked.
        if (content.size() > static_cast<std::size_t>(ReadLimitBytes)) return std::nullopt;
    }
    return content;
}

std::optional<std::uint64_t> Win32FileStore::size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Win32FileStore::exists(const std::string& path) {
    if (GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // Only a clear "not there" counts as missing; anything else might hide a file.
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}

Replacement Win32FileStore::replace(const std::string& path, const std::string& content) {
    const std::wstring target = SystemPath(path);
    const auto [folder, name] = SplitPath(target);
    if (name.empty()) return RefusedBecause(ERROR_INVALID_NAME);

    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return RefusedBecause(error);
    } else {
        // What Windows answers for a rename over a folder or a read-only file; Wine would replace
        // the read-only file, so it is asked first.
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return RefusedBecause(ERROR_ACCESS_DENIED);
    }

    RemoveStaleTemporaries(folder, name);
    Handle file(INVALID_HANDLE_VALUE);
    DWORD error = ERROR_SUCCESS;
    // The file keeps what the user gave it (hidden, for one).
    const std::wstring temporary =
        WriteTemporary(folder, name, content, exists ? attributes & KeptAttributes : 0, file, error);
    if (temporary.empty()) return RefusedBecause(error);
    // One rename, never a moment without the file. ReplaceFileW would keep more of the old file,
    // but Wine carries it out as two renames with the file missing in between.
    bool done = false;
    for (int attempt = 0; !done && attempt < RenameAttempts; ++attempt) {
        if (attempt > 0) Sleep(RenamePauseMilliseconds);
        done = MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        error = done ? ERROR_SUCCESS : GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
        // A read-only file put there meanwhile is no passing moment.
        const DWORD now = GetFileAttributesW(target.c_str());
        if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_READONLY)) break;
    }
    if (!done) DeleteFileW(temporary.c_str());
    file.close();
    if (!done) return RefusedBecause(error);
    return true;
}

}  // namespace nixer
