/*
 * Creates the program's windows over the fakes and drives them by real window messages on the
 * calling thread. After create, tests show a window, press buttons or keys, and pump messages
 * until a time limit or a quit request. The free functions read back what the controls hold,
 * tooltips included.
 */
#include "Win32Forms.h"

#include <chrono>

#include "CommonControls.h"
#include "MessageLoop.h"
#include "WideConversion.h"
#include "WindowText.h"

namespace nixer::test {

Win32Forms::Win32Forms() {
    // The callback captures this object, so it holds only while the object stays where it is.
    notices.onError = [this](const RecordingNotices::Error& error) {
        errors.emplace_back(error.title, error.message);
    };
}

Win32Forms::~Win32Forms() {
    // The hook is set on the ModalDialog class, not on this object, and would otherwise outlive
    // the test that set it.
    ModalDialog::setShownHook({});
    // The dialogs were created with the main window's handle, so they go before it. All three go
    // before the queue is drained, so that messages their closing leaves are drained too.
    m_setting.reset();
    m_about.reset();
    m_main.reset();
    // A quit request left behind by a closed main window must not end the next test's loop.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void Win32Forms::create() {
    m_main = std::make_unique<TNixerForm>(run);
    m_about = std::make_unique<TAboutForm>(run, m_main->handle());
    m_setting = std::make_unique<TSettingForm>(run, m_main->handle());
    // The main window gets plain pointers; ownership stays here.
    m_main->useDialogs(m_setting.get(), m_about.get());
}

void Win32Forms::show(int showCommand) {
    ShowWindow(m_main->handle(), showCommand);
    pump();
}

bool Win32Forms::pump() {
    // Taking the quit message removes it from the queue, so the flag remembers it and later calls
    // still return false.
    if (!PumpWaitingMessages(m_main ? m_main->handle() : nullptr)) m_quit = true;
    return !m_quit;
}

bool Win32Forms::runUntilQuit(int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (pump()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeps until a message arrives, at most 50 ms, so the deadline is noticed even in an
        // idle queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

bool Win32Forms::runFor(int ms) {
    return !runUntilQuit(ms);
}

std::string Win32Forms::settings() const {
    auto it = files.files.find(SettingsPath);
    // A missing file and an empty one both read as an empty string.
    return it == files.files.end() ? std::string() : it->second;
}

void Win32Forms::onDialogShown(ModalDialog::ShownHook hook) {
    ModalDialog::setShownHook(std::move(hook));
}

void Click(HWND button) {
    // Sent, so it returns only after the click is handled; if that opens a modal dialog, after the
    // dialog has closed.
    SendMessageW(button, BM_CLICK, 0, 0);
}

void PressKey(HWND dialog, HWND target, WPARAM key) {
    SetFocus(target);
    // Posted so that the key passes through IsDialogMessageW in the pump; a sent message would
    // skip the queue and with it Tab, Enter and Esc handling.
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    PumpDialog(dialog);
}

void PumpDialog(HWND dialog) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit request was removed by the peek; it is posted again for the outer loop to
            // find.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // A message the dialog manager has handled must not be dispatched a second time.
        if (IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::string TextOf(HWND window) {
    return WindowTextUtf8(window);
}

HWND TipsOf(HWND window) {
    // The callback can capture nothing, so the owner sought and the result travel through its
    // LPARAM.
    struct Search {
        HWND owner;
        HWND tips;
    } search{window, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(data);
            wchar_t className[64] = {};
            GetClassNameW(candidate, className, 64);
            if (lstrcmpiW(className, TOOLTIPS_CLASSW) != 0 || GetWindow(candidate, GW_OWNER) != wanted->owner)
                return TRUE;
            wanted->tips = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.tips;
}

std::map<HWND, std::string> HintsOf(HWND window) {
    HWND tips = TipsOf(window);
    std::map<HWND, std::string> hints;
    if (!tips) return hints;
    const int count = static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        if (!SendMessageW(tips, TTM_ENUMTOOLSW, index, reinterpret_cast<LPARAM>(&info))) continue;
        // Only tools registered by window handle have a control to serve as the key.
        if (!(info.uFlags & TTF_IDISHWND)) continue;
        wchar_t text[512] = {};
        info.lpszText = text;
        SendMessageW(tips, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
        hints[reinterpret_cast<HWND>(info.uId)] = WideToUtf8(text);
    }
    return hints;
}

std::string HintOverArea(HWND window, HWND control) {
    HWND tips = TipsOf(window);
    RECT rect = OuterRect(control);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    TTHITTESTINFOW hit{};
    hit.hwnd = window;
    hit.pt = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    hit.ti.cbSize = sizeof(hit.ti);
    // A successful hit test fills hit.ti with the tool found, which the text request below relies
    // on.
    if (!tips || !SendMessageW(tips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) return {};
    wchar_t text[512] = {};
    hit.ti.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&hit.ti));
    return WideToUtf8(text);
}

RECT OuterRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace nixer::test
