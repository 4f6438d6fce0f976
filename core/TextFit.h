#pragma once

#include <vector>

#include "WindowDesign.h"

namespace nixer::Design {

// What a front end tells of its own text drawing, in pixels of the 96-dpi design at the density
// the window shows at.
class TextMeasure {
public:
    TextMeasure() = default;
    virtual ~TextMeasure() = default;
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The width the control's caption needs in a control of its kind and font, the control's own
    // chrome included (a check box's box, a button's margins); 0 where the kind shows no caption.
    virtual int width(const Control& control) const = 0;
};

// The width a control's caption takes as the control draws it, and the width the control leaves
// it, in the window's own pixels; the caption fits when the first is no more than the second.
struct CaptionRoom {
    int needed = 0;
    int room = 0;
};

struct FittedLayout {
    std::vector<Rect> rects;  // each control's, in the table's order, within its parent
    Rect client;              // the window's client area
    bool operator==(const FittedLayout&) const = default;
};

// The window's rectangles grown to its texts. A control whose caption is wider than its design
// rectangle grows to it; a centred one about its centre. The controls on its right in the same
// row move by as much, a panel grows to hold what it holds, and so does the window, keeping its
// right margin. Nothing ever shrinks below the design, so texts that fit give the design's own
// rectangles. Heights stay as designed, and an edit's text is the user's to scroll.
FittedLayout FitControls(const Window& window, const TextMeasure& measure);

}  // namespace nixer::Design
