/*
 * Runs a designed window as a modal dialog on top of a modeless one that is kept between showings.
 * create builds it hidden from the template, and dialogProc ties the window to its object through
 * DWLP_USER. showModal then disables the owner and runs its own message loop until endModal sets a
 * result, after which it hides the window instead of destroying it. Sizes come from the design
 * through applyDpi, at creation and at each density change.
 */
#include "ModalDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "AccessibleControls.h"
#include "CaptionFit.h"
#include "Dpi.h"

namespace nixer {

namespace {
// One hook for all dialogs; setting another replaces it, and an empty one turns it off.
ModalDialog::ShownHook g_shownHook;
}  // namespace

ModalDialog::ModalDialog(const Design::Window& design) : m_shown(design) {}

ModalDialog::~ModalDialog() {
    if (!m_dialog) return;
    // The derived dialog is gone by now; the messages of its destruction are the system's alone.
    SetWindowLongPtrW(m_dialog, DWLP_USER, 0);
    DestroyWindow(m_dialog);
}

void ModalDialog::setShownHook(ShownHook hook) {
    g_shownHook = std::move(hook);
}

void ModalDialog::create(HWND owner) {
    const std::vector<WORD> dialogTemplate = DialogTemplate(design());
    // The returned handle is not needed: WM_INITDIALOG arrives during this call, and dialogProc
    // stores the handle then. The template has to last only as long as the call.
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                               reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), owner,
                               &ModalDialog::dialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK ModalDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<ModalDialog*>(lParam);
        // Stored before the steps below, since applyDpi works on m_dialog.
        self->m_dialog = dialog;
        TakeOverDialogScaling(dialog);
        MakeAccessible(dialog, self->design());
        self->initDialog();
        self->applyDpi(WindowDpi(dialog));
        return FALSE;  // the focus is placed at each showing
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get the
    // default handling.
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->handleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR ModalDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = FALSE;
    // A message onMessage claims goes no further, so it can replace even the handling of WM_CLOSE
    // and WM_DPICHANGED.
    if (onMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_CLOSE:
            // The close box, Alt+F4 or any close request from the system: cancelled.
            endModal(ModalResultCancel);
            return TRUE;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            // Only the suggested position is taken; applyDpi works out the size from the design.
            SetWindowPos(m_dialog, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            applyDpi(HIWORD(wParam));
            return TRUE;
        }
        default:
            return FALSE;
    }
}

bool ModalDialog::onMessage(UINT, WPARAM, LPARAM, INT_PTR&) {
    return false;
}

void ModalDialog::applyDpi(UINT dpi) {
    m_dpi = dpi;
    layout(dpi);
    // The frame as the window has it now: the system's own metrics for this density, which is
    // what is drawn, where a formula and the drawing could differ.
    RECT outer{};
    RECT client{};
    GetWindowRect(m_dialog, &outer);
    GetClientRect(m_dialog, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    // The design gives the client area, so the frame is added: a client width of 400 at 120 dpi
    // becomes 500, and with a frame of 16 the window is 516 wide.
    SetWindowPos(m_dialog, nullptr, 0, 0, ScaleToDpi(design().client.width, dpi) + frameWidth,
                 ScaleToDpi(design().client.height, dpi) + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_dialog, nullptr, TRUE);
}

// Measures the captions and fonts the controls have at this moment, so both must be set before the
// call.
void ModalDialog::fitToCaptions(UINT dpi) {
    m_shown.fit(Win32TextMeasure(m_dialog, design(), dpi));
}

void ModalDialog::placeControl(int id, const RECT& designRect, UINT dpi) const {
    const RECT rect = ScaleToDpi(designRect, dpi);
    SetWindowPos(control(id), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ModalDialog::placeControl(const Design::Control& c, UINT dpi) const {
    // The template makes no window for a panel, so there is nothing to move.
    if (c.kind == Design::Kind::Panel) return;
    const Design::Rect r = design().inClient(c);
    placeControl(ControlId(design(), c.name), RECT{r.left, r.top, r.right(), r.bottom()}, dpi);
}

void ModalDialog::focusControl(HWND target) const {
    // Unlike SetFocus, WM_NEXTDLGCTL also keeps the default button's border in step; TRUE says
    // that wParam is a window handle.
    if (target) SendMessageW(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

// Centres on the whole monitor, taskbar included, that the owner is on. On a screen 1920 wide
// starting at 0, a dialog 500 wide goes to 710; one 2000 wide would go to -40 and is held at 0.
void ModalDialog::centreOnScreen() {
    HWND owner = GetWindow(m_dialog, GW_OWNER);
    HMONITOR monitor = MonitorFromWindow(owner ? owner : m_dialog, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return;
    RECT outer{};
    GetWindowRect(m_dialog, &outer);
    const RECT& screen = info.rcMonitor;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Never further left or up than the screen's top-left corner.
    const int left = std::max(screen.left, screen.left + (screen.right - screen.left - width) / 2);
    const int top = std::max(screen.top, screen.top + (screen.bottom - screen.top - height) / 2);
    SetWindowPos(m_dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ModalDialog::showModal() {
    if (!m_dialog || m_modal) return ModalResultCancel;
    HWND owner = GetWindow(m_dialog, GW_OWNER);
    m_modal = true;
    // 0 means still running, so a result given to endModal must not be 0 or the loop goes on.
    m_result = 0;
    beforeShow();
    // Centred at the first showing only, and after beforeShow, so a size changed there counts;
    // later showings keep the window's position.
    if (!m_placed) {
        centreOnScreen();
        m_placed = true;
    }
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(m_dialog, SW_SHOW);
    afterShow();
    if (g_shownHook) g_shownHook(m_dialog);

    MSG message;
    // An endModal from afterShow or the hook ends the showing before any message is taken.
    while (m_result == 0) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            // The program is ending: hand the request on to the loop that ends it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // The loop takes messages for every window of the thread, so the disabled owner still
        // repaints.
        if (!IsDialogMessageW(m_dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    closing();
    HWND focus = GetFocus();
    // Read before the dialog hides, since hiding takes the focus away; if the focus is elsewhere,
    // the earlier value stays.
    m_lastFocus = (focus && IsChild(m_dialog, focus)) ? focus : m_lastFocus;
    // The owner is enabled before the dialog hides, so activation returns to it rather than to
    // another program's window.
    if (owner) EnableWindow(owner, TRUE);
    ShowWindow(m_dialog, SW_HIDE);
    if (owner && IsWindowVisible(owner)) SetActiveWindow(owner);
    m_modal = false;
    return m_result != 0 ? m_result : ModalResultCancel;
}

void ModalDialog::endModal(int result) {
    // Ignored outside a showing. Within one it only records the result, and showModal leaves its
    // loop once the message in hand has been handled.
    if (m_modal) m_result = result;
}

}  // namespace nixer
