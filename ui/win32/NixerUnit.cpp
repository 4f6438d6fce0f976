#include "NixerUnit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AboutUnit.h"
#include "AccessibleControls.h"
#include "CommonControls.h"
#include "ConstDef.h"
#include "DockLayout.h"
#include "Dpi.h"
#include "EditEscape.h"
#include "NixerError.h"
#include "ResourceIds.h"
#include "SettingUnit.h"
#include "WideConversion.h"
#include "WindowFrame.h"
#include "WindowText.h"

namespace nixer {

namespace {

constexpr UINT_PTR ExitTimerId = 1;

const Design::Window& Form = Design::MainWindow;

// A point of a hand-edited Nixer.ini may lie beyond where MulDiv can scale it; it stays as far off.
LONG ScaledCoordinate(std::int32_t designPixels, UINT dpi) {
    const std::int64_t pixels = std::int64_t{designPixels} * dpi / DesignDpi;
    return static_cast<LONG>(std::clamp<std::int64_t>(pixels, INT32_MIN, INT32_MAX));
}

HICON LoadProgramIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_NIXER), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
}

}  // namespace

TNixerForm::TNixerForm(NixerRun& run) : m_run(run), m_logic(*this, run) {
    const std::vector<WORD> dialogTemplate = DialogTemplate(Form);
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                               reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), nullptr,
                               &TNixerForm::dialogProc, reinterpret_cast<LPARAM>(this));
    runHandler(&NixerWindow::FormCreate);
}

void TNixerForm::useDialogs(TSettingForm* settingForm, TAboutForm* aboutForm) {
    m_settingForm = settingForm;
    m_aboutForm = aboutForm;
}

void TNixerForm::runHandler(void (NixerWindow::*handler)()) {
    m_run.handle([this, handler] { (m_logic.*handler)(); });
}

TNixerForm::~TNixerForm() {
    if (m_window) {
        KillTimer(m_window, ExitTimerId);
        DestroyWindow(m_window);
    }
}

INT_PTR CALLBACK TNixerForm::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        auto* self = reinterpret_cast<TNixerForm*>(lParam);
        self->m_window = window;
        TakeOverDialogScaling(window);
        self->initControls();
        return FALSE;  // the focus goes to Exit when the window is first shown
    }
    auto* self = reinterpret_cast<TNixerForm*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->handleMessage(message, wParam, lParam) : FALSE;
}

void TNixerForm::initControls() {
    HWND memo = IEMemo();
    SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
    // Esc in the log does what its key rule says, not close the window as the edit would.
    if (Form.at("IEMemo").keys.escape == Design::Key::Nothing) IgnoreEscape(memo);
    SendMessageW(StatusBar(), SB_SIMPLE, TRUE, 0);
    // The status bar's own answer for its simple text differs between systems; the text set last
    // is the one it shows.
    MakeAccessible(m_window, Form, [this] { return m_shownStatus; });
    SendMessageW(m_window, DM_SETDEFID, ControlId(Form, Form.defaultButton), 0);

    m_tips.create(m_window);
    for (const Design::Control& c : Form.controls) {
        if (!c.hint.empty()) m_tips.add(control(c.name), std::string(Tr(c.hint)));
    }

    applyDpi(WindowDpi(m_window));
    // The outer frame as designed, scaled to the screen's density like a stored one.
    setOuterBounds(
        {ConstDef::DesignLeft, ConstDef::DesignTop, ConstDef::DesignWidth, ConstDef::DesignHeight});
    layoutControls();
}

void TNixerForm::applyDpi(UINT dpi) {
    m_dpi = dpi;
    DesignFont font(dpi);
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SetWindowFont(child, font);
    }
    m_font = std::move(font);
    m_tips.setDpi(dpi);

    OwnedIcon bigIcon(LoadProgramIcon(SystemMetricForDpi(SM_CXICON, dpi)));
    OwnedIcon smallIcon(LoadProgramIcon(SystemMetricForDpi(SM_CXSMICON, dpi)));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    m_bigIcon = std::move(bigIcon);
    m_smallIcon = std::move(smallIcon);
}

void TNixerForm::layoutControls() {
    RECT client{};
    GetClientRect(m_window, &client);
    const UINT dpi = m_dpi;
    const std::vector<Design::Rect> rects = Design::DockLayout(
        Form, client.right, client.bottom, [dpi](int length) { return ScaleToDpi(length, dpi); });

    // The panels only make room; they are no windows of their own.
    HDWP moves = BeginDeferWindowPos(static_cast<int>(rects.size()));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Design::Control& c = Form.controls[i];
        if (c.kind == Design::Kind::Panel) continue;
        const Design::Rect& r = rects[i];
        moves = DeferWindowPos(moves, control(c.name), nullptr, r.left, r.top, r.width, r.height,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EndDeferWindowPos(moves);
    m_tips.followLayout();
}

INT_PTR TNixerForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            if (wParam != ExitTimerId) return FALSE;
            runHandler(&NixerWindow::ExitTimerTimer);
            return TRUE;
        case WM_CLOSE:
            close();
            return TRUE;
        case WM_SHOWWINDOW:
            if (wParam) showIfFirst();
            return FALSE;
        case WM_SIZE:
            layoutControls();
            // Started minimized, the window is first shown when the user restores it.
            if (wParam != SIZE_MINIMIZED && IsWindowVisible(m_window)) showIfFirst();
            return FALSE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) return FALSE;
            m_logic.activated();
            if (m_focusExitOnActivation) {
                // Takes the place of the dialog manager's own focus restore for this activation.
                m_focusExitOnActivation = false;
                SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ExitButton()), TRUE);
                return TRUE;
            }
            return FALSE;
        case WM_CTLCOLORSTATIC:
            // Read-only, the log still keeps a text box's white background rather than grey.
            if (reinterpret_cast<HWND>(lParam) != IEMemo()) return FALSE;
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
            SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        case WM_GETMINMAXINFO: {
            // A stored size is taken however small; only the screen bounds it.
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = POINT{ConstDef::MinimumWindowWidth, ConstDef::MinimumWindowHeight};
            return TRUE;
        }
        case WM_DPICHANGED: {
            applyDpi(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(m_window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            layoutControls();
            return TRUE;
        }
        case WM_QUERYENDSESSION:
            SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_ENDSESSION:
            // Logging off or shutting down ends the program without its close path: nothing is saved.
            if (wParam) {
                m_logic.endSession();
                PostQuitMessage(0);
            }
            SetWindowLongPtrW(m_window, DWLP_MSGRESULT, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

void TNixerForm::onCommand(int id, int code) {
    // IDCANCEL from Esc presses the cancel button the window does not have: nothing happens.
    const int pressed = DesignCommand(Form, id);
    if (pressed == 0 || (pressed == id && code != BN_CLICKED)) return;
    if (pressed == ControlId(Form, "NixerButton")) {
        runHandler(&NixerWindow::NixerButtonClick);
    } else if (pressed == ControlId(Form, "SettingButton")) {
        runHandler(&NixerWindow::SettingButtonClick);
    } else if (pressed == ControlId(Form, "AboutButton")) {
        runHandler(&NixerWindow::AboutButtonClick);
    } else if (pressed == ControlId(Form, "ExitButton")) {
        runHandler(&NixerWindow::ExitButtonClick);
    }
}

void TNixerForm::showIfFirst() {
    if (m_logic.shown(IsIconic(m_window) != FALSE)) runHandler(&NixerWindow::FormShow);
}

void TNixerForm::close() {
    if (m_closed) return;
    m_closed = true;
    if (m_logic.closing()) runHandler(&NixerWindow::FormClose);
    // A dialog still open is dismissed unconfirmed; its edits are lost.
    if (m_settingForm) m_settingForm->endModal(ModalDialog::ModalResultCancel);
    if (m_aboutForm) m_aboutForm->endModal(ModalDialog::ModalResultCancel);
    // The windows stay until the program's end; the message loop ends now.
    ShowWindow(m_window, SW_HIDE);
    PostQuitMessage(0);
}

void TNixerForm::appendLogLine(const std::string& line) {
    m_sweepLog += Utf8ToWide(line) + L"\r\n";
}

void TNixerForm::setStatusText(const std::string& text) {
    m_statusText = text;
}

void TNixerForm::sweepEnded() {
    // The log takes the sweep's lines in one replacement, the status bar its last text: one
    // layout and one repaint each, however many windows matched.
    if (!m_sweepLog.empty()) {
        HWND memo = IEMemo();
        const int end = GetWindowTextLengthW(memo);
        SendMessageW(memo, EM_SETSEL, end, end);
        SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_sweepLog.c_str()));
        m_sweepLog.clear();
    }
    m_shownStatus = Utf8ToWide(m_statusText);
    SendMessageW(StatusBar(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(m_shownStatus.c_str()));
    AnnounceStatus(StatusBar());
}

void TNixerForm::setCaption(const std::string& caption) {
    SetWindowTextUtf8(m_window, caption);
}

WindowBounds TNixerForm::outerBounds() const {
    return FrameInDesignUnits(RestoredFrame(m_window), m_dpi);
}

void TNixerForm::setOuterBounds(const WindowBounds& bounds) {
    const RECT frame = FrameInPixels(bounds, m_dpi);
    SetWindowPos(m_window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowBounds TNixerForm::workAreaAt(DesktopPoint point) const {
    const POINT at{ScaledCoordinate(point.x, m_dpi), ScaledCoordinate(point.y, m_dpi)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor)) return {};
    return WorkAreaInDesignUnits(monitor.rcWork, m_dpi);
}

void TNixerForm::setExitTimerInterval(std::int32_t intervalMs) {
    m_timerInterval = intervalMs;
    if (m_timerEnabled) armTimer();
}

void TNixerForm::setExitTimerEnabled(bool enabled) {
    m_timerEnabled = enabled;
    if (enabled) {
        armTimer();
    } else {
        KillTimer(m_window, ExitTimerId);
    }
}

void TNixerForm::armTimer() {
    KillTimer(m_window, ExitTimerId);
    // An interval of 0 never ticks.
    if (m_timerInterval <= 0) return;
    if (!SetTimer(m_window, ExitTimerId, static_cast<UINT>(m_timerInterval), nullptr)) {
        m_timerEnabled = false;
        throw NixerError("Not enough timers available");
    }
}

void TNixerForm::focusExitButton() {
    SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ExitButton()), TRUE);
    // Shown for the first time, the window's activation would put back the focus it had before.
    if (!IsWindowVisible(m_window) || GetActiveWindow() != m_window) m_focusExitOnActivation = true;
}

void TNixerForm::showSettingDialog() {
    if (m_settingForm) m_settingForm->showModal();
}

void TNixerForm::showAboutDialog() {
    if (m_aboutForm) m_aboutForm->showModal();
}

void TNixerForm::closeWindow() {
    SendMessageW(m_window, WM_CLOSE, 0, 0);
}

}  // namespace nixer
