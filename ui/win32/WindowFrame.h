#pragma once

#include <windows.h>

#include "NixerView.h"

namespace nixer {

// Nixer.ini keeps the main window's frame in pixels of the 96-dpi design, which is what the program
// saw on every screen before it followed the screen's density: one file then serves every density.
// These convert a frame in the screen's pixels at `dpi` to those units and back. From 96 dpi up,
// units turned into pixels and back are unchanged, so a file read and written again at the same
// density keeps its values, whatever the pixels in between.
WindowBounds FrameInDesignUnits(const RECT& frame, UINT dpi);
RECT FrameInPixels(const WindowBounds& bounds, UINT dpi);

// The largest frame in those units that FrameInPixels keeps inside `work`, a monitor's work area in
// the screen's pixels at `dpi`: rounded inward, so a window fitted to it is never a pixel larger
// than the screen at any density. At 96 dpi it is the work area itself.
WindowBounds WorkAreaInDesignUnits(const RECT& work, UINT dpi);

// GetWindowPlacement gives a top-level window's restored frame in workspace coordinates, where
// (0, 0) is the top left of the work area (the monitor without the taskbar and other docked bars)
// of the monitor the window is on; a tool window's is in screen coordinates. The frame in screen
// coordinates, given that monitor's whole rectangle and work area.
RECT WorkspaceToScreen(const RECT& placement, const RECT& monitor, const RECT& work, bool toolWindow);

// The window's outer frame in screen coordinates; minimized, the frame it is restored to.
RECT RestoredFrame(HWND window);

}  // namespace nixer
