/*
 * Computes control rectangles by walking the window's table once per panel, starting from the
 * client area. Each walk first cuts docked strips off the free space, then places undocked
 * controls and descends into panels. All results go into one vector indexed like the table.
 */
#include "DockLayout.h"

#include <algorithm>

namespace nixer::Design {

namespace {

// Lays out the children of `parent` (empty: the client area) within `area`, then theirs.
void Place(const Window& window, std::string_view parent, const Rect& area, const Scale& scale,
           std::vector<Rect>& rects) {
    Rect free = area;
    for (Dock edge : {Dock::Top, Dock::Bottom, Dock::Left, Dock::Right, Dock::Client}) {
        for (std::size_t i = 0; i < window.controls.size(); ++i) {
            const Control& c = window.controls[i];
            if (c.parent != parent || c.dock != edge) continue;
            Rect& r = rects[i];
            // The free space shrinks by no more than is left, though the control keeps its full
            // size. With 30 free, a Bottom control of 50 starts 20 above the free area and leaves
            // 0, not -20.
            const int height = std::min(scale(c.rect.height), std::max(0, free.height));
            const int width = std::min(scale(c.rect.width), std::max(0, free.width));
            switch (edge) {
                case Dock::Top:
                    r = {free.left, free.top, free.width, scale(c.rect.height)};
                    free.top += height;
                    free.height -= height;
                    break;
                case Dock::Bottom:
                    r = {free.left, free.bottom() - scale(c.rect.height), free.width, scale(c.rect.height)};
                    free.height -= height;
                    break;
                case Dock::Left:
                    r = {free.left, free.top, scale(c.rect.width), free.height};
                    free.left += width;
                    free.width -= width;
                    break;
                case Dock::Right:
                    r = {free.right() - scale(c.rect.width), free.top, scale(c.rect.width), free.height};
                    free.width -= width;
                    break;
                default:
                    r = free;
                    break;
            }
        }
    }
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        const Control& c = window.controls[i];
        if (c.parent != parent) continue;
        Rect& r = rects[i];
        if (c.dock == Dock::None) {
            // With a scale of 1.25 rounding down, edges 3 and 6 become 3 and 7, meeting a
            // neighbour that starts at 6; scaling the width alone would end at 6.
            const int left = scale(c.rect.left);
            const int top = scale(c.rect.top);
            r = {area.left + left, area.top + top, scale(c.rect.right()) - left,
                 scale(c.rect.bottom()) - top};
        }
        r.width = std::max(0, r.width);
        r.height = std::max(0, r.height);
        // Children are found by their panel's name, so it must be unique and not empty: an empty
        // one would match the client area again and recurse without end.
        if (c.kind == Kind::Panel) Place(window, c.name, r, scale, rects);
    }
}

}  // namespace

std::vector<Rect> DockLayout(const Window& window, int width, int height, const Scale& scale) {
    std::vector<Rect> rects(window.controls.size());
    Place(window, {}, Rect{0, 0, width, height}, scale, rects);
    return rects;
}

}  // namespace nixer::Design
