#pragma once

#include <cstdint>

#include "NixerView.h"

namespace nixer {

// Where a window with these bounds lands: its centre, worked out without overflow however far off
// the desktop a hand-edited Nixer.ini puts it.
DesktopPoint CentreOf(const WindowBounds& bounds);

// The main window's stored bounds made to fit `workArea`, the work area of the screen it lands on:
// no larger than the work area nor smaller than the window's minimum, then moved only as far as
// it takes to lie wholly inside, so its title bar and every control can be reached. Bounds that
// already fit come back unchanged, so a window the user left on screen keeps its place to the
// pixel. An empty work area (no screen known) changes nothing.
WindowBounds FitToWorkArea(const WindowBounds& stored, const WindowBounds& workArea);

}  // namespace nixer
