#include "ErrorBox.h"

#include <windows.h>

#include <cstdio>

#include "ScreenMessageBox.h"

namespace nixer {

void ErrorBoxNotices::showError(const std::string& title, const std::string& message) {
    HWND owner = GetActiveWindow();
    // Without an active window of its own the box still holds back every window of the program.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    ShowScreenMessageBox(owner, message, title, MB_ICONSTOP | MB_OK | modality);
}

void ErrorBoxNotices::tell(const std::string& line) {
    std::fputs((line + '\n').c_str(), stderr);
}

}  // namespace nixer
