#pragma once

#include <windows.h>

namespace nixer {

// Every window is laid out in pixels at this density and scaled to the density it shows at.
inline constexpr UINT DesignDpi = 96;

// The window's dots per inch where the system tells it per window, the system's otherwise.
UINT WindowDpi(HWND window);

// A length of the 96-dpi design at the given density.
int ScaleToDpi(int designPixels, UINT dpi);
RECT ScaleToDpi(const RECT& designRect, UINT dpi);
// A length at the given density in pixels of the 96-dpi design, rounded to the nearest.
int ScaleToDesign(int pixels, UINT dpi);

// A system metric at the given density.
int SystemMetricForDpi(int index, UINT dpi);

// The windows place and size their controls themselves at every density, so the system's own
// rescaling of dialog templates on a density change is switched off where it exists.
void TakeOverDialogScaling(HWND dialog);

}  // namespace nixer
