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

// While it lives, the application's font is the design's: Qt lays a new text box's empty text out
// once, as the box is made, in the application's font, which would load a face no window shows.
// The application's font is given back as it was.
class DesignFontAsDefault {
public:
    DesignFontAsDefault();
    ~DesignFontAsDefault();
    DesignFontAsDefault(const DesignFontAsDefault&) = delete;
    DesignFontAsDefault& operator=(const DesignFontAsDefault&) = delete;

private:
    QFont m_previous;
};

}  // namespace nixer
