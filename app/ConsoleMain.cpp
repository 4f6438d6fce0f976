// Nixer.com, the console companion of Nixer.exe in the same folder. cmd.exe and PowerShell find
// it first for "nixer" (.COM comes before .EXE in PATHEXT), so the console form prints to the
// console it was started from and its status reaches %ERRORLEVEL%; any other start is handed to
// Nixer.exe, which a double-click starts directly, with no console.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConstDef.h"
#include "ProgramArguments.h"
#include "SystemErrorText.h"
#include "WideConversion.h"
#include "Win32Catalogue.h"
#include "Win32ConsoleEntry.h"
#include "Win32ConsoleOutput.h"

namespace {

// The command line after the program's name, exactly as given, so Nixer.exe splits it the same.
std::wstring ArgumentsAsGiven() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"') quoted = !quoted;
    }
    return line;
}

// The name to start a program by. A path that is, written out in full, MAX_PATH characters or
// more goes in the form with the "\\?\" prefix, which lifts that limit, and as its short (8.3)
// name where the system keeps one: older Windows, and Wine, still copy the full name of the
// image into a buffer of MAX_PATH characters.
std::wstring ProgramName(const std::wstring& path) {
    if (path.size() < MAX_PATH && GetLongPathNameW(path.c_str(), nullptr, 0) <= MAX_PATH) return path;
    std::wstring longForm = path;
    if (!path.starts_with(L"\\\\?\\"))
        longForm = path.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
    std::wstring shortForm(longForm.size() + 1, L'\0');
    const DWORD length =
        GetShortPathNameW(longForm.c_str(), shortForm.data(), static_cast<DWORD>(shortForm.size()));
    if (length == 0 || length >= shortForm.size()) return longForm;
    shortForm.resize(length);
    return shortForm;
}

// Starts the window form beside this program, without waiting, as starting it from cmd.exe would.
int StartWindowForm() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) break;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && path.find_first_of(L"\\/", dot) == std::wstring::npos) path.resize(dot);
    path += L".exe";
    const std::wstring program = ProgramName(path);
    std::wstring commandLine = L"\"" + path + L"\"" + ArgumentsAsGiven();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        nixer::WriteStandard(STD_ERROR_HANDLE, std::string(nixer::ConstDef::NoticePrefix) + "cannot start " +
                                                   nixer::WidePathToUtf8(path) + ": " +
                                                   nixer::SystemErrorText(GetLastError()) + "\n");
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace

int wmain() {
    const std::unique_ptr<nixer::Catalogue> texts = nixer::OpenUserCatalogue();
    nixer::UseCatalogue(texts.get());
    const nixer::StartAnswer answer =
        nixer::AnswerCommandLine(nixer::ProgramArguments(), nixer::CommandLineStyle::Windows);
    switch (answer.request) {
        case nixer::StartRequest::Run:
            return StartWindowForm();
        case nixer::StartRequest::Console:
            return nixer::RunConsoleEntry(answer.console);
        case nixer::StartRequest::Help:
        case nixer::StartRequest::Version:
        case nixer::StartRequest::Refused:
            break;
    }
    const unsigned long stream = answer.exitStatus == 0 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    const std::string why = nixer::WriteStandard(stream, answer.text);
    if (!why.empty() && stream == STD_OUTPUT_HANDLE) {
        nixer::WriteStandard(STD_ERROR_HANDLE, nixer::WriteErrorMessage(why));
        return 1;
    }
    return answer.exitStatus;
}
