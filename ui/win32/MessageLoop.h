#pragma once

#include <windows.h>

namespace nixer {

// Runs the program's message loop, with the dialog manager's keys for `mainWindow`, until the
// program is told to end; returns the exit code that came with that request.
int RunMessageLoop(HWND mainWindow);

// Handles every message already waiting, without waiting for more; false once the program has
// been told to end (the request is then consumed).
bool PumpWaitingMessages(HWND mainWindow, int* exitCode = nullptr);

}  // namespace nixer
