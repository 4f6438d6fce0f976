#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "WindowDesign.h"

namespace nixer {

// The identifier of a control of the design in its window: 1000 and up by the table's order, so
// none is IDOK or IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int ControlId(const Design::Window& window, std::string_view control) {
    return 1000 + static_cast<int>(window.indexOf(control));
}

// The control a command from the dialog manager presses by the design: Enter away from a button
// comes as IDOK and presses the default button, Esc as IDCANCEL and presses the cancel button;
// 0 where the window has no such button, so the key does nothing.
constexpr int DesignCommand(const Design::Window& window, int id) {
    if (id == IDOK) return window.defaultButton.empty() ? 0 : ControlId(window, window.defaultButton);
    if (id == IDCANCEL) return window.cancelButton.empty() ? 0 : ControlId(window, window.cancelButton);
    return id;
}

// The window as an in-memory dialog template (DLGTEMPLATEEX) for CreateDialogIndirectParamW, so
// the dialog manager gives it its keyboard handling. Panels are painted or left out, not made
// windows; every rectangle is placed again in pixels once the window knows its density.
std::vector<WORD> DialogTemplate(const Design::Window& window);

}  // namespace nixer
