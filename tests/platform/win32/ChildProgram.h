#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nixer::test {

// A program the test starts; ended (if still running) when the test ends, failed or not.
class ChildProgram {
public:
    ChildProgram(const std::wstring& program, const std::vector<std::wstring>& arguments);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return m_process.hProcess != nullptr; }
    // Why it could not be started: the system's error code, 0 once started.
    DWORD startError() const { return m_startError; }
    DWORD processId() const { return m_process.dwProcessId; }
    // Ends it at once, wherever it is, as a crash or the task manager would.
    void kill() {
        if (started()) {
            TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, 10000);
        }
    }
    // Waits until the program waits for input with nothing left in its queue.
    void waitUntilIdle(DWORD milliseconds = 30000) {
        if (started()) WaitForInputIdle(m_process.hProcess, milliseconds);
    }
    // The exit code once it has ended within the bound; STILL_ACTIVE otherwise.
    DWORD wait(DWORD milliseconds = 30000);

private:
    PROCESS_INFORMATION m_process{};
    DWORD m_startError = 0;
};

// The folder of the running test executable, where the test programs are built too.
std::wstring TestProgramFolder();

}  // namespace nixer::test
