/*
 * Gives the controls of a designed window what a screen reader needs, and signals changes of the
 * status text. MakeAccessible() collects the traits from the design table, and ExposeAccessible()
 * attaches them.
 */
#include "AccessibleControls.h"

// oleacc.h needs windows.h first.
#include <oleacc.h>

#include <string>
#include <utility>

#include "AccessibleProxy.h"
#include "CommonControls.h"
#include "DialogTemplate.h"
#include "LinkControl.h"
#include "WideConversion.h"

namespace nixer {

void MakeAccessible(HWND window, const Design::Window& design, std::function<std::wstring()> statusText) {
    for (const Design::Control& c : design.controls) {
        HWND control = GetDlgItem(window, ControlId(design, c.name));
        // A design entry without a window is skipped.
        if (!control) continue;
        if (c.link) MakeLink(control);
        AccessibleTraits traits;
        traits.name = Utf8ToWide(std::string(Tr(c.accessibleName)));
        if (c.kind == Design::Kind::StatusBar && statusText) {
            traits.value = [statusText](HWND) { return statusText(); };
        }
        // A control with neither name nor value gets no proxy and keeps the system's own answers.
        // The traits are moved, so they must not be read afterwards.
        if (!traits.name.empty() || traits.value) ExposeAccessible(control, std::move(traits));
    }
}

void AnnounceStatus(HWND statusBar) {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, statusBar, OBJID_CLIENT, CHILDID_SELF);
    // Read by screen readers that follow live regions, whatever has the focus.
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, statusBar, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace nixer
