// A second process for the Win32 adapters' tests.
//   Win32Helper where <out>                  writes the executable's folder, as the adapter finds it
//   Win32Helper hold <file> <ready> <release> keeps <file> open, sharing all but deletion, from
//                                             writing <ready> until <release> exists (at most a minute)
//   Win32Helper lock <file> <ready> <release> the same, sharing nothing: the file cannot be read
//   Win32Helper replace <file> <content>      replaces <file> with the bytes of <content>; exit 0 when done
//   Win32Helper churn <file> <a> <b> [<n>]    replaces <file> with the bytes of <a>, then <b>, and so
//                                             on: <n> times, exit 0 when every one went through, or
//                                             without <n> until it is ended (at most a minute)
//   Win32Helper                               (no arguments: started by the shell) writes "<own path>.opened"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "WideConversion.h"
#include "Win32ExecutableLocation.h"
#include "Win32FileStore.h"

namespace {

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(file) && ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (argc == 1) {
        wchar_t self[32768];
        const DWORD length = GetModuleFileNameW(nullptr, self, 32768);
        if (length == 0 || length >= 32768) return 1;
        return WriteWhole(std::wstring(self, length) + L".opened", "") ? 0 : 1;
    }
    if (mode == L"where" && argc == 3) {
        nixer::Win32ExecutableLocation location;
        std::string whyNot;
        const std::optional<std::string> directory = location.directory(whyNot);
        return WriteWhole(argv[2], directory ? *directory : "?" + whyNot) ? 0 : 1;
    }
    if ((mode == L"hold" || mode == L"lock") && argc == 5) {
        const DWORD sharing = mode == L"hold" ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
        const HANDLE held = CreateFileW(argv[2], GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held == INVALID_HANDLE_VALUE) return 1;
        if (!WriteWhole(argv[3], "")) return 1;
        for (int i = 0; i < 6000 && GetFileAttributesW(argv[4]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
        CloseHandle(held);
        return 0;
    }
    if (mode == L"replace" && argc == 4) {
        nixer::Win32FileStore store;
        const std::optional<std::string> content = store.read(nixer::WideToUtf8(argv[3]));
        if (!content) return 2;
        return store.replace(nixer::WideToUtf8(argv[2]), *content) ? 0 : 1;
    }
    if (mode == L"churn" && (argc == 5 || argc == 6)) {
        nixer::Win32FileStore store;
        const std::optional<std::string> a = store.read(nixer::WideToUtf8(argv[3]));
        const std::optional<std::string> b = store.read(nixer::WideToUtf8(argv[4]));
        if (!a || !b) return 2;
        const std::string path = nixer::WideToUtf8(argv[2]);
        const long rounds = argc == 6 ? std::wcstol(argv[5], nullptr, 10) : -1;
        const ULONGLONG end = GetTickCount64() + 60000;
        long refused = 0;
        for (long round = 0; round != rounds && GetTickCount64() < end; ++round) {
            if (!store.replace(path, round % 2 ? *b : *a)) ++refused;
        }
        if (refused) std::fprintf(stderr, "%ld of %ld replacements refused\n", refused, rounds);
        return refused == 0 ? 0 : 1;
    }
    return 2;
}
