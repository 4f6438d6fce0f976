#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "BehaviourDriver.h"
#include "CommonControls.h"
#include "DialogTemplate.h"
#include "Win32Forms.h"
#include "WindowText.h"

namespace nixer::test {
namespace {

using Behaviour::Act;

// The modal result a showing gets when the act left the dialog open and the driver ended it.
constexpr int LeftOpen = 77;

ModalDialog* g_leftOpen = nullptr;

void CALLBACK EndLeftOpen(HWND, UINT, UINT_PTR, DWORD) {
    if (g_leftOpen) g_leftOpen->endModal(LeftOpen);
}

// The Win32 windows under Wine, driven as the keyboard and mouse would: each key posted to the
// focused control and handed out through the dialog manager of the window, as the program's own
// loops do.
class Win32Driver final : public BehaviourDriver {
public:
    ~Win32Driver() override { g_leftOpen = nullptr; }

    bool run(const Behaviour::Given& given, std::string_view window, const std::function<void()>& inside,
             const std::function<void()>& after) override {
        m_forms.setSettings(InitialSettings(given));
        m_forms.keys.shift = !given.countdown;
        m_forms.create();
        m_forms.show();

        ModalDialog* dialog = nullptr;
        if (window == Design::SettingWindow.name) {
            dialog = &m_forms.setting();
            m_design = &Design::SettingWindow;
        } else if (window == Design::AboutWindow.name) {
            dialog = &m_forms.about();
            m_design = &Design::AboutWindow;
        }
        // Any other dialog the act shows is noted and dismissed once its modal loop runs.
        bool reached = false;
        m_forms.onDialogShown([&](HWND shown) {
            if (!dialog || shown != dialog->handle()) {
                m_shown.emplace_back(shown == m_forms.setting().handle() ? Design::SettingWindow.name
                                                                         : Design::AboutWindow.name);
                PostMessageW(shown, WM_CLOSE, 0, 0);
                return;
            }
            reached = true;
            inside();
            // The showing goes on only if the act left it open; then the driver ends it.
            g_leftOpen = dialog;
            m_timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &EndLeftOpen);
        });
        if (!dialog) {
            m_window = m_forms.main().handle();
            inside();
            m_ended = m_ended || !m_forms.pump();
            after();
            return true;
        }
        m_window = dialog->handle();
        m_result = dialog->showModal();
        g_leftOpen = nullptr;
        if (m_timer) KillTimer(nullptr, m_timer);
        m_ended = m_ended || !m_forms.pump();
        after();
        return reached;
    }

    void setEditText(const std::string& text) override {
        SetWindowTextUtf8(m_forms.setting().AutoCloseTimeEdit(), text);
    }

    void focus(std::string_view control) override {
        SendMessageW(m_window, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(GetDlgItem(m_window, ControlId(*m_design, control))), TRUE);
    }

    void act(const Behaviour::Case& c) override {
        switch (c.act) {
            case Act::Escape:
                return key(VK_ESCAPE);
            case Act::Enter:
                return key(VK_RETURN);
            case Act::Space:
                return key(VK_SPACE);
            case Act::Tab:
                return key(VK_TAB);
            case Act::BackTab:
                return key(VK_TAB, Shift);
            case Act::Alt:
                return key(static_cast<WPARAM>('A' + (c.letter - 'a')), Alt);
            case Act::CloseRequest:
                return key(VK_F4, Alt);
            case Act::UpKey:
                return key(VK_UP);
            case Act::DownKey:
                return key(VK_DOWN);
            case Act::UpClick:
            case Act::DownClick:
                mouse(WM_LBUTTONDOWN, c.act == Act::UpClick);
                mouse(WM_LBUTTONUP, c.act == Act::UpClick);
                pump();
                return;
            case Act::UpHeld:
            case Act::DownHeld:
                return hold(c);
            case Act::EnterHeld:
                return held(VK_RETURN);
            case Act::SpaceHeld:
                return held(VK_SPACE);
            case Act::Countdown:
                runUntil([] { return false; }, (c.given.exitTime + 2) * 1000);
                return;
        }
    }

    Observed observe() override {
        Observed o;
        const bool isMain = m_window == m_forms.main().handle();
        // A dialog is open as long as the act has not ended its showing.
        o.open = isMain ? IsWindowVisible(m_window) != FALSE
                        : (m_result == 0 ? IsWindowVisible(m_window) != FALSE : m_result == LeftOpen);
        o.result = m_result;
        o.programEnded = m_ended || m_quitSeen;
        HWND focus = GetFocus();
        if (focus && IsChild(m_window, focus)) {
            const int index = GetDlgCtrlID(focus) - ControlId(*m_design, m_design->controls.front().name);
            if (index >= 0 && index < static_cast<int>(m_design->controls.size()))
                o.focus = std::string(m_design->controls[index].name);
        }
        o.shown = m_shown;
        o.sweeps = m_forms.windows.listings;
        o.opened = m_forms.opener.opened;
        o.checked = SendMessageW(m_forms.setting().AutoCloseCheckBox(), BM_GETCHECK, 0, 0) == BST_CHECKED;
        o.editText = TextOf(m_forms.setting().AutoCloseTimeEdit());
        o.exitTime = m_forms.run.exitTime();
        o.settingsFile = m_forms.settings();
        o.errorBoxes = m_forms.errors;
        o.countdown = m_forms.main().exitTimerEnabled();
        return o;
    }

private:
    // Handles what is waiting as the window's own loop does; a request to end the program is
    // noted and left for that loop.
    void pump() {
        MSG message;
        while (!m_quitSeen && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                m_quitSeen = true;
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            if (IsDialogMessageW(m_window, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Handles messages as they come until `done` holds, the program is told to end, or `boundMs` passes.
    template <class Done>
    void runUntil(Done done, int boundMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        for (;;) {
            pump();
            if (done() || m_quitSeen || std::chrono::steady_clock::now() >= deadline) return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }

    enum Modifier { None, Shift, Alt };

    // One key pressed and let go on the focused control. Shift is held in the thread's key state,
    // where the dialog manager asks for it; Alt makes it a system key, as the keyboard sends it.
    void key(WPARAM key, Modifier modifier = None) {
        BYTE state[256] = {};
        GetKeyboardState(state);
        const BYTE shift = state[VK_SHIFT];
        if (modifier == Shift) {
            state[VK_SHIFT] = 0x80;
            SetKeyboardState(state);
        }
        const bool alt = modifier == Alt;
        const LPARAM context = alt ? LPARAM{1} << 29 : 0;
        HWND target = GetFocus();
        PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | context);
        PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u) | context);
        pump();
        if (modifier == Shift) {
            state[VK_SHIFT] = shift;
            SetKeyboardState(state);
        }
    }

    // Held down, a key's repeats come as more key-downs marked as already down, then the key-up.
    void held(WPARAM key) {
        HWND target = GetFocus();
        PostMessageW(target, WM_KEYDOWN, key, 1);
        for (int i = 0; i < RepeatsWhileHeld; ++i)
            PostMessageW(target, WM_KEYDOWN, key, 1 | (LPARAM{1} << 30));
        PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        pump();
    }

    void mouse(UINT message, bool up) {
        HWND arrows = m_forms.setting().AutoCloseUpDown();
        RECT r{};
        GetClientRect(arrows, &r);
        const int y = up ? r.bottom / 4 : r.bottom * 3 / 4;
        SendMessageW(arrows, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(r.right / 2, y));
    }

    // Held until the number reaches the end of the arrows' range, or for as long as that may take.
    void hold(const Behaviour::Case& c) {
        const bool up = c.act == Act::UpHeld;
        const Design::Range range = Behaviour::ArrowsOf(*c.window, c.control)->range;
        const std::string end = std::to_string(up ? range.maximum : range.minimum);
        mouse(WM_LBUTTONDOWN, up);
        runUntil([&] { return TextOf(m_forms.setting().AutoCloseTimeEdit()) == end; }, 10000);
        mouse(WM_LBUTTONUP, up);
        pump();
    }

    Win32Forms m_forms;
    HWND m_window = nullptr;
    const Design::Window* m_design = &Design::MainWindow;
    std::vector<std::string> m_shown;
    int m_result = 0;
    bool m_ended = false;
    bool m_quitSeen = false;
    UINT_PTR m_timer = 0;
};

class Win32Behaviour : public testing::TestWithParam<std::size_t> {};

TEST_P(Win32Behaviour, AsTheTableSays) {
    Win32Driver driver;
    RunCase(driver, Behaviour::Cases[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Cases, Win32Behaviour, EveryCase(), CaseParamName);

}  // namespace
}  // namespace nixer::test
