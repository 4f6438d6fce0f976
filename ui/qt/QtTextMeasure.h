#pragma once

#include <optional>

#include "ShownWindow.h"
#include "TextFit.h"

class QWidget;

namespace nixer {

// Widths as the window's widgets draw their captions, in the window's own pixels: Qt scales the
// whole window to the screen's density, so these are the design's pixels.
class QtTextMeasure : public Design::TextMeasure {
public:
    explicit QtTextMeasure(const QWidget* window) : m_window(window) {}
    int width(const Design::Control& control) const override;

private:
    const QWidget* m_window;
};

// The width a widget's caption takes and the width its style leaves for it, for a push button,
// check box or label; none for other widgets.
std::optional<Design::CaptionRoom> CaptionRoomOf(const QWidget* widget);

// Grows the window's controls to their captions as its widgets show them and moves every widget
// of a control that is not docked to its fitted rectangle.
void FitToCaptions(QWidget* window, Design::ShownWindow& shown);

}  // namespace nixer
