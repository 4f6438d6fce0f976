#pragma once

#include <QFont>

#include "WindowDesign.h"

namespace nixer {

// The family every window is designed in.
inline constexpr const char* DesignFontFamily = Design::FontFamily.data();

// Maps the design family to an installed proportional Japanese Gothic; fontconfig alone would
// pick a Latin face with no Japanese glyphs.
void InstallFontSubstitutes();

// The design font at the given pixel height (the design's text height is 12).
QFont DesignFont(int pixelHeight = 12, bool bold = false);

}  // namespace nixer
