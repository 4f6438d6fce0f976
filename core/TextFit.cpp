#include "TextFit.h"

#include <algorithm>

namespace nixer::Design {

namespace {

bool ShowsCaption(const Control& c) {
    switch (c.kind) {
        case Kind::Button:
        case Kind::CheckBox:
        case Kind::Label:
            // A text-width label is sized by its text wherever it is built.
            return !c.textWidth;
        default:
            return false;
    }
}

bool SameRow(const Rect& a, const Rect& b) {
    return a.top < b.bottom() && b.top < a.bottom();
}

class Fit {
public:
    Fit(const Window& window, const TextMeasure& measure)
        : m_window(window), m_measure(measure), m_rects(window.controls.size()) {
        for (std::size_t i = 0; i < m_rects.size(); ++i) m_rects[i] = window.controls[i].rect;
    }

    // Lays out the children of `parent` within an area of `width` and returns the width they need.
    int place(std::string_view parent, int width) {
        std::vector<std::size_t> children;
        for (std::size_t i = 0; i < m_rects.size(); ++i) {
            if (m_window.controls[i].parent == parent) children.push_back(i);
        }
        // Growth first, panels from what they hold.
        std::vector<int> grow(m_rects.size(), 0);
        for (std::size_t i : children) {
            const Control& c = m_window.controls[i];
            if (c.kind == Kind::Panel) {
                grow[i] = std::max(0, place(c.name, c.rect.width) - c.rect.width);
            } else if (ShowsCaption(c)) {
                grow[i] = std::max(0, m_measure.width(c) - c.rect.width);
            }
        }

        int sideGrowth = 0;    // of the panels docked left and right, which the client control yields
        int spanNeed = width;  // of the controls docked top and bottom, which span the area
        std::vector<std::size_t> free;
        for (std::size_t i : children) {
            switch (m_window.controls[i].dock) {
                case Dock::None:
                    free.push_back(i);
                    break;
                case Dock::Left:
                case Dock::Right:
                    sideGrowth += grow[i];
                    m_rects[i].width += grow[i];
                    break;
                case Dock::Top:
                case Dock::Bottom:
                    spanNeed = std::max(spanNeed, m_rects[i].width + grow[i]);
                    break;
                case Dock::Client:
                    break;
            }
        }

        // Left to right, each control moves by the most that a control ending before it in its
        // row has pushed out its right edge.
        std::stable_sort(free.begin(), free.end(), [this](std::size_t a, std::size_t b) {
            return m_window.controls[a].rect.left < m_window.controls[b].rect.left;
        });
        int designRight = 0;
        int fittedRight = 0;
        for (std::size_t k = 0; k < free.size(); ++k) {
            const std::size_t i = free[k];
            const Rect& design = m_window.controls[i].rect;
            int shift = 0;
            for (std::size_t j = 0; j < k; ++j) {
                const Rect& before = m_window.controls[free[j]].rect;
                if (before.right() <= design.left && SameRow(before, design))
                    shift = std::max(shift, m_rects[free[j]].right() - before.right());
            }
            Rect& r = m_rects[i];
            r.left = design.left + shift;
            if (m_window.controls[i].align == Align::Centre) r.left = std::max(0, r.left - grow[i] / 2);
            r.width = design.width + grow[i];
            designRight = std::max(designRight, design.right());
            fittedRight = std::max(fittedRight, r.right());
        }
        // The rightmost edge pushed out widens the area by as much, keeping its right margin.
        const int need =
            std::max({width + sideGrowth, spanNeed, width + std::max(0, fittedRight - designRight)});

        for (std::size_t i : children) {
            const Dock dock = m_window.controls[i].dock;
            if (dock == Dock::Top || dock == Dock::Bottom || dock == Dock::Client)
                m_rects[i].width += need - width;
        }
        return need;
    }

    std::vector<Rect> take() { return std::move(m_rects); }

private:
    const Window& m_window;
    const TextMeasure& m_measure;
    std::vector<Rect> m_rects;
};

}  // namespace

FittedLayout FitControls(const Window& window, const TextMeasure& measure) {
    Fit fit(window, measure);
    Rect client = window.client;
    client.width = fit.place({}, window.client.width);
    return {fit.take(), client};
}

}  // namespace nixer::Design
