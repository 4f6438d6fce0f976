#pragma once

#include <deque>
#include <string>
#include <vector>

#include "TextFit.h"
#include "WindowDesign.h"

namespace nixer::Design {

// A window of the design as it is shown: its texts in the catalogue's language, its rectangles grown to
// them once measured. Front ends build and place their windows from this rather than the design.
class ShownWindow {
public:
    explicit ShownWindow(const Window& design);
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    const Window& window() const { return m_window; }
    const Window& design() const { return m_design; }
    // Lays the controls out again from the design, grown to the texts as `measure` finds them.
    void fit(const TextMeasure& measure);
    // How much wider the fit made the client area than the design's.
    int widthGrowth() const { return m_window.client.width - m_design.client.width; }

private:
    std::string_view keep(std::string_view designText);

    const Window& m_design;
    std::deque<std::string> m_texts;  // a deque, so that views into it outlive later additions
    std::vector<Control> m_controls;
    Window m_window;
};

}  // namespace nixer::Design
