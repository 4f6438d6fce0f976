#include "ErrorBox.h"

#include <windows.h>

#include <utility>

#include "RunHandler.h"
#include "WideConversion.h"

namespace nixer {

namespace {
std::string g_applicationTitle;
ErrorBoxHandler g_handler;
}  // namespace

std::string ApplicationTitle() {
    return g_applicationTitle;
}

void SetApplicationTitle(const std::string& title) {
    g_applicationTitle = title;
}

void ShowErrorBox(const std::string& message) {
    if (g_handler) {
        g_handler(g_applicationTitle, message);
        return;
    }
    HWND owner = GetActiveWindow();
    // Without an active window of its own the box still holds back every window of the program.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    MessageBoxW(owner, Utf8ToWide(message).c_str(), Utf8ToWide(g_applicationTitle).c_str(),
                MB_ICONSTOP | MB_OK | modality);
}

void SetErrorBoxHandler(ErrorBoxHandler handler) {
    g_handler = std::move(handler);
}

void RunHandler(const std::function<void()>& body) {
    nixer::RunHandler(body, [](const std::string& message) { ShowErrorBox(message); });
}

}  // namespace nixer
