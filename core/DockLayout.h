#pragma once

#include <functional>
#include <vector>

#include "WindowDesign.h"

namespace nixer::Design {

// A length of the design in the units a front end lays its window out in.
using Scale = std::function<int(int designPixels)>;

// Every control's rectangle within a window's client area of `width` x `height`, in the order of
// the window's table, the way a form aligns its children: within each parent, the Top controls
// first, then Bottom, Left, Right, each edge's in table order, and Client takes what they leave.
// Top and Bottom span the parent's width; Left and Right the height between them. A docked
// control keeps its designed height or width; one that is not docked keeps its rectangle, both
// within its panel. The design's lengths go through `scale`, its edges rather than its sizes
// where a rectangle is kept, so that neighbouring controls stay flush at every density.
std::vector<Rect> DockLayout(const Window& window, int width, int height, const Scale& scale);

}  // namespace nixer::Design
