#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Notices.h"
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

// What one sweep did: the titles (as logged, cut) of the windows the desktop was asked to
// close, and of those it could not be asked for, each with the reason; in the sweep's order.
struct SweepReport {
    struct NotAsked {
        std::string title;
        std::string why;
        bool operator==(const NotAsked&) const = default;
    };
    bool listed = false;  // false: the window list could not be had, and nothing was asked
    std::vector<std::string> asked;
    std::vector<WindowId> askedWindows;  // the windows of `asked`, in the same order
    std::vector<NotAsked> notAsked;
};

// The first `TitleCharacterLimit` characters of a UTF-8 title; a byte that starts no valid
// sequence counts as one character, so a cut never splits a valid sequence.
std::string CutTitle(const std::string& title);

// The log's line for a title as matched: the title isolated (FIRST STRONG ISOLATE ... POP
// DIRECTIONAL ISOLATE), so that no direction control in it can turn " : Close." around.
std::string LogLine(std::string_view title);

// The part of a title the match and the log see: cut to the limit, and ended at a NUL as the
// window system would hand it over. Empty when the window is not one the sweep asks to close.
std::string MatchedTitle(const std::string& title);

// Examines one window: queues its close request, noting its title in `queued`, when its title
// holds the match text.
void EnumIEWindowProc(const TopLevelWindow& window, WindowSystem& windows,
                      std::vector<std::pair<WindowId, std::string>>& queued);

// One sweep over every top-level window, without a view: lists, asks the matching windows to
// close, and reports which the window system took.
SweepReport SweepWindows(WindowSystem& windows);

// The line the user is told for a window that could not be asked.
std::string NotAskedMessage(const SweepReport::NotAsked& notAsked);

// Shows a sweep's report: a log line for each window asked, the status counting only those,
// and each window not asked told through `notices` too. `closedCount` ends as that count.
void ShowSweep(const SweepReport& report, SweepView& view, Notices& notices, std::int32_t& closedCount);

// One sweep over every top-level window, shown on `view`.
SweepReport SweepBrowserWindows(WindowSystem& windows, SweepView& view, Notices& notices,
                                std::int32_t& closedCount);

}  // namespace nixer
