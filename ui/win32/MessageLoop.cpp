/*
 * Takes the thread's messages either by blocking until WM_QUIT or by draining what is waiting;
 * both ways hand each one to Deliver.
 */
#include "MessageLoop.h"

namespace nixer {

namespace {

void Deliver(HWND mainWindow, MSG& message) {
    // IsDialogMessageW has already dispatched what it handled; dispatching it again would process
    // it twice.
    if (mainWindow && IsDialogMessageW(mainWindow, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop(HWND mainWindow) {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        Deliver(mainWindow, message);
    }
}

bool PumpWaitingMessages(HWND mainWindow, int* exitCode) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            if (exitCode) *exitCode = static_cast<int>(message.wParam);
            return false;
        }
        Deliver(mainWindow, message);
    }
    return true;
}

}  // namespace nixer
