#pragma once

#include <windows.h>

#include <functional>

#include "DialogTemplate.h"
#include "ShownWindow.h"
#include "WindowDesign.h"

namespace nixer {

// A dialog made once from its template, hidden, and shown modally as often as asked, keeping its
// controls' state in between. The first showing centres it on the screen; later showings put it
// where it was left. Controls are placed in pixels of the 96-dpi design scaled to the dialog's
// density, again whenever that changes.
class ModalDialog {
public:
    // Modal results as a caller sees them.
    static constexpr int ModalResultOk = 1;
    static constexpr int ModalResultCancel = 2;

    virtual ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    HWND handle() const { return m_dialog; }

    // Shows the dialog with its owner disabled and returns its modal result once it is hidden
    // again. A quit request met on the way ends the showing as cancelled and is passed on.
    int showModal();
    // Ends the modal showing; nothing happens while the dialog is not shown.
    void endModal(int result);
    bool isShowingModal() const { return m_modal; }

    // Called with the dialog each time it has just been shown modally, before its message loop
    // runs: tests drive the dialog from here.
    using ShownHook = std::function<void(HWND dialog)>;
    static void setShownHook(ShownHook hook);

protected:
    explicit ModalDialog(const Design::Window& design);

    // Makes the dialog from its design, hidden, owned by `owner`.
    void create(HWND owner);

    // Once, after the controls exist.
    virtual void initDialog() = 0;
    // Fonts and control rectangles at this density.
    virtual void layout(UINT dpi) = 0;
    // Before each showing, while the dialog is still hidden.
    virtual void beforeShow() {}
    // Once the dialog is on screen: where the focus goes.
    virtual void afterShow() {}
    // The modal showing has ended, just before the dialog hides.
    virtual void closing() {}
    // The dialog's own messages; true when handled, with the dialog procedure's result.
    virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

    // Moves the control `id` to a rectangle of the design (left, top, right, bottom).
    void placeControl(int id, const RECT& designRect, UINT dpi) const;
    // Moves a control of the design to its rectangle; panels are no windows and stay.
    void placeControl(const Design::Control& control, UINT dpi) const;
    HWND control(int id) const { return GetDlgItem(m_dialog, id); }
    HWND control(std::string_view name) const { return control(ControlId(design(), name)); }
    const Design::Window& design() const { return m_shown.window(); }
    // Grows the controls to their captions as drawn at `dpi`, once the fonts of that density are set.
    void fitToCaptions(UINT dpi);
    // Moves the focus the way the dialog manager does, so the default button follows it.
    void focusControl(HWND control) const;
    UINT dpi() const { return m_dpi; }
    // The control that had the focus when the dialog was last hidden; null before that.
    HWND lastFocus() const { return m_lastFocus; }

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void applyDpi(UINT dpi);
    void centreOnScreen();

    HWND m_dialog = nullptr;
    Design::ShownWindow m_shown;
    UINT m_dpi = 96;
    bool m_modal = false;
    int m_result = 0;
    bool m_placed = false;
    HWND m_lastFocus = nullptr;
};

}  // namespace nixer
