#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "WindowSystem.h"

namespace nixer {

// Where the sweep reports: the main window's log and its status bar.
class SweepView {
public:
    SweepView() = default;
    virtual ~SweepView() = default;
    SweepView(const SweepView&) = delete;
    SweepView& operator=(const SweepView&) = delete;

    virtual void appendLogLine(const std::string& line) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // The sweep has given all its lines and its last status: a view that held them back shows
    // them now, at once, so that a sweep over many windows costs one repaint.
    virtual void sweepEnded() = 0;
};

// The first `TitleCharacterLimit` characters of a UTF-8 title; a byte that starts no valid
// sequence counts as one character, so a cut never splits a valid sequence.
std::string CutTitle(const std::string& title);

// The log's line for a title as matched: the title isolated (FIRST STRONG ISOLATE ... POP
// DIRECTIONAL ISOLATE), so that no direction control in it can turn " : Close." around.
std::string LogLine(std::string_view title);

// Examines one window: logs, asks to close and counts it when its title holds the match text.
// Always lets the enumeration go on.
bool EnumIEWindowProc(const TopLevelWindow& window, WindowSystem& windows, SweepView& view,
                      std::int32_t& closedCount);

// One sweep over every top-level window; `closedCount` ends as the number of close requests.
// When the window system cannot list its windows, the status says so and nothing is counted.
void SweepBrowserWindows(WindowSystem& windows, SweepView& view, std::int32_t& closedCount);

}  // namespace nixer
