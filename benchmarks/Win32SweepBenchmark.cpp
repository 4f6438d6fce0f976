// Times the Win32 adapter over many top-level windows: the listing alone (windows and titles),
// and one whole sweep (listed, titles read and matched, close requests posted to the matching
// ones, which stay open so that every run sees the same windows), each the median of five after
// a warm-up, with the window program idle before each; then what the executable weighs and
// which DLLs it needs.
//   nixer_win32_benchmark <TestWindows.exe> [<Nixer.exe>]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "ChildProgram.h"
#include "WideConversion.h"
#include "Win32WindowSystem.h"

namespace {

using namespace nixer::bench;

// Plays both parts SweepBrowserWindows asks for, view and notices, and drops the text, so no
// drawing or printing enters the timed sweep.
class CountingView final : public nixer::SweepView, public nixer::Notices {
public:
    void appendLogLine(const std::string&) override { ++lines; }
    void setStatusText(const std::string&) override {}
    void sweepEnded() override {}
    void showError(const std::string&, const std::string&) override {}
    void tell(const std::string&) override {}
    int lines = 0;
};

// The process ID keeps two benchmarks running at once apart, while the rows of one run share the
// name. The result ends in a backslash, so callers append file names directly.
std::wstring TemporaryFolder() {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    const std::wstring folder =
        std::wstring(base) + L"nixer-benchmark-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Replaces a file that is already there and writes the bytes as given, so line ends stay a bare
// newline.
void WriteText(const std::wstring& path, const std::string& text) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Measures one table row: describes the windows in a spec file, has the window program open them,
// then times listings and sweeps. Returns false, with no row printed, when the windows are not
// ready in time.
bool RunRow(const std::wstring& testWindows, int count) {
    const std::wstring folder = TemporaryFolder();
    std::string spec;
    for (int i = 0; i < count; ++i) {
        // With MatchEvery 10, a count of 100 gives ten matching titles: pages 0, 10, 20 up to 90.
        const bool match = i % MatchEvery == 0;
        spec += "shown ignore Page " + std::to_string(i) +
                (match ? " - Microsoft Internet Explorer\n" : " - Other Browser\n");
    }
    WriteText(folder + L"spec.txt", spec);
    const std::wstring ready = folder + L"ready";
    nixer::test::ChildProgram windows(testWindows, {folder + L"spec.txt", folder + L"report.txt", ready});
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    // The ready file's existence is the signal, looked for every 50 ms. A false started() ends the
    // wait before the five minutes are up.
    while (GetFileAttributesW(ready.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!windows.started() || Clock::now() > deadline) {
            std::fprintf(stderr, "the window program did not open %d windows\n", count);
            return false;
        }
        Sleep(50);
    }

    nixer::Win32WindowSystem system;
    std::vector<double> listings;
    std::vector<double> times;
    std::size_t listed = 0;
    int matched = 0;
    // Listing and sweep take turns, so a busy moment of the machine falls on both alike.
    for (int run = 0; run <= Repeats; ++run) {
        // Lets the window program finish what the opening or the previous sweep's close requests
        // left it, so that work does not slow this listing.
        windows.waitUntilIdle();
        auto start = Clock::now();
        listed = system.topLevelWindows().value().size();
        auto end = Clock::now();
        // Run 0 is the warm-up and is not recorded. Runs 1 to 5 leave five figures, of which
        // Median takes the third smallest.
        if (run > 0) listings.push_back(Milliseconds(end - start));

        windows.waitUntilIdle();
        CountingView view;
        std::int32_t closed = 0;
        start = Clock::now();
        nixer::SweepBrowserWindows(system, view, view, closed);
        end = Clock::now();
        if (run > 0) times.push_back(Milliseconds(end - start));
        // The counter is new in each run, so the row shows the last sweep's figure and not a sum
        // over six.
        matched = closed;
    }
    std::printf("| %5d | %5zu | %4d | %8.2f ms | %8.2f ms | %.2f–%.2f ms |\n", count, listed, matched,
                Median(listings), Median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
    DeleteFileW((folder + L"spec.txt").c_str());
    DeleteFileW((folder + L"report.txt").c_str());
    // The next row waits on this same path; a file left behind would end its wait before its
    // windows are open.
    DeleteFileW(ready.c_str());
    RemoveDirectoryW(folder.c_str());
    return true;
}

// The DLLs an executable imports, read from its import table.
std::vector<std::string> ImportedDlls(const std::wstring& path) {
    std::vector<std::string> dlls;
    // Mapped this way, the sections lie at their in-memory offsets, so the relative addresses
    // below can be added to the base. None of the executable's code runs and its imports are not
    // loaded.
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // A file that cannot be mapped gives an empty list, just as one without imports does.
    if (!module) return dlls;
    // The handle's low bits mark it as a resource mapping; the image starts at the rest.
    auto* base =
        reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(module) & ~static_cast<ULONG_PTR>(3));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // This header type follows the benchmark's own bitness, and the data directories lie elsewhere
    // in the other layout, so the executable must have the same bitness.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress != 0) {
        // The import table stores no count; a descriptor with a zero Name ends it.
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
             entry->Name != 0; ++entry) {
            dlls.emplace_back(reinterpret_cast<const char*>(base + entry->Name));
        }
    }
    // The names were copied into strings above, as the mapping they were read from ends here.
    FreeLibrary(module);
    return dlls;
}

void DescribeExecutable(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        std::printf("\n%s: not found\n", nixer::WideToUtf8(path).c_str());
        return;
    }
    // The size comes as two 32-bit halves: high 1 and low 0 make 4294967296 bytes. The cast comes
    // first because a 32-bit value cannot be shifted by 32.
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    std::printf("\n%s: %llu bytes (%.2f MiB)\n", nixer::WideToUtf8(path).c_str(), size, size / 1048576.0);
    wchar_t system[MAX_PATH + 1];
    GetSystemDirectoryW(system, MAX_PATH + 1);
    for (const std::string& dll : ImportedDlls(path)) {
        const std::wstring inSystem = std::wstring(system) + L"\\" + nixer::Utf8ToWide(dll);
        // Goes by name alone: a file so called in the system directory counts as the system's,
        // whichever copy the loader would pick.
        const bool fromSystem = GetFileAttributesW(inSystem.c_str()) != INVALID_FILE_ATTRIBUTES;
        std::printf("  imports %-24s %s\n", dll.c_str(),
                    fromSystem ? "(the system's)" : "(NOT a system DLL)");
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: nixer_win32_benchmark <TestWindows.exe> [<Nixer.exe>]\n", stderr);
        return 2;
    }
    std::printf(
        "One sweep of the Win32 adapter, every %dth window matching; median of %d after a warm-up\n\n",
        MatchEvery, Repeats);
    std::printf(
        "| windows | listed | asked | listing alone | sweep | sweep's range |\n|--:|--:|--:|--:|--:|--:|\n");
    for (int count : {100, 1000, 10000}) {
        // A row that fails ends the program with status 1, skipping the larger counts and the
        // executable's description.
        if (!RunRow(argv[1], count)) return 1;
    }
    if (argc > 2) DescribeExecutable(argv[2]);
    return 0;
}
