/*
 * Builds a displayable copy of a window design. The constructor swaps in translated texts, which
 * the object owns; each fit then recomputes the rectangles from measured text widths.
 */
#include "ShownWindow.h"

#include "Catalogue.h"

namespace nixer::Design {

ShownWindow::ShownWindow(const Window& design)
    : m_design(design), m_controls(design.controls.begin(), design.controls.end()), m_window(design) {
    for (Control& c : m_controls) {
        c.caption = keep(c.caption);
        c.hint = keep(c.hint);
        c.accessibleName = keep(c.accessibleName);
    }
    m_window.caption = keep(design.caption);
    m_window.controls = m_controls;
}

std::string_view ShownWindow::keep(std::string_view designText) {
    if (designText.empty()) return designText;
    return m_texts.emplace_back(Tr(designText));
}

void ShownWindow::fit(const TextMeasure& measure) {
    // Back to the design's sizes first, or a repeated fit would add new growth to the old.
    for (std::size_t i = 0; i < m_controls.size(); ++i) m_controls[i].rect = m_design.controls[i].rect;
    m_window.client = m_design.client;
    const FittedLayout fitted = FitControls(m_window, measure);
    for (std::size_t i = 0; i < m_controls.size(); ++i) m_controls[i].rect = fitted.rects[i];
    m_window.client = fitted.client;
    // A sizeable window's outer bounds grow with its client area; a dialog's are its client area.
    m_window.bounds = m_design.bounds;
    // Relies on the client width set above: a client grown from 400 to 430 widens the bounds by
    // 30.
    m_window.bounds.width += widthGrowth();
    if (m_window.frame == Frame::Dialog) m_window.bounds = m_window.client;
}

}  // namespace nixer::Design
