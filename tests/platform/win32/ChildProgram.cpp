/*
 * Starts a program with a command line quoted so that its arguments arrive unchanged, and keeps
 * its handles until destruction. A failed start leaves the process information zeroed, which
 * started() reads as "not started" and the other methods check before using a handle.
 */
#include "ChildProgram.h"

namespace nixer::test {

namespace {

// Quoting as the C runtime's argument parser undoes it: backslashes count only before a quote.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, backslashes are doubled and one more escapes the quote: \" becomes \\\".
        // Before other characters they stay as they are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

ChildProgram::ChildProgram(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    std::wstring commandLine = Quoted(program);
    for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &m_process)) {
        m_startError = GetLastError();
        m_process = PROCESS_INFORMATION{};
    }
}

ChildProgram::~ChildProgram() {
    if (!started()) return;
    // Termination is asynchronous, so the wait bounds how long the program may take to go.
    if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

DWORD ChildProgram::wait(DWORD milliseconds) {
    if (!started()) return STILL_ACTIVE;
    WaitForSingleObject(m_process.hProcess, milliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

std::wstring TestProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // Cut to the length written, so the search for the last backslash sees only the path.
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace nixer::test
