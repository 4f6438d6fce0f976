#include "BrowserSweep.h"

#include <optional>
#include <vector>

#include "ConstDef.h"
#include "Utf8Text.h"

namespace nixer {

std::string CutTitle(const std::string& title) {
    return std::string(Utf8Prefix(title, ConstDef::TitleCharacterLimit));
}

namespace {

// LEFT-TO-RIGHT, RIGHT-TO-LEFT and FIRST STRONG ISOLATE
constexpr std::string_view IsolateInitiators[] = {"\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8"};
constexpr std::string_view FirstStrongIsolate = "\xe2\x81\xa8";
constexpr std::string_view PopDirectionalIsolate = "\xe2\x81\xa9";

}  // namespace

std::string LogLine(std::string_view title) {
    std::string line(FirstStrongIsolate);
    // The title's own isolates are closed before Nixer's; a pop with none of the title's open
    // would close Nixer's isolate instead, and is left out (alone it does nothing).
    std::size_t open = 0;
    for (std::size_t i = 0; i < title.size();) {
        const std::string_view rest = title.substr(i);
        if (rest.starts_with(PopDirectionalIsolate)) {
            if (open > 0) {
                --open;
                line += PopDirectionalIsolate;
            }
            i += PopDirectionalIsolate.size();
            continue;
        }
        for (const std::string_view initiator : IsolateInitiators) {
            if (rest.starts_with(initiator)) ++open;
        }
        line += title[i++];
    }
    for (; open > 0; --open) line += PopDirectionalIsolate;
    line += PopDirectionalIsolate;
    line += ConstDef::LogLineSuffix;
    return line;
}

bool EnumIEWindowProc(const TopLevelWindow& window, WindowSystem& windows, SweepView& view,
                      std::int32_t& closedCount) {
    if (window.title.empty()) return true;
    const std::string title = CutTitle(window.title);
    // A NUL ends the title as the window system hands it over.
    const std::string_view visible(title.data(),
                                   title.find('\0') == std::string::npos ? title.size() : title.find('\0'));
    if (visible.find(ConstDef::WindowMatchText) == std::string_view::npos) return true;

    // Logged before the request goes out; neither depends on whether the window really closes.
    view.appendLogLine(LogLine(visible));
    windows.postClose(window.id);
    ++closedCount;
    view.setStatusText(std::to_string(closedCount) + std::string(ConstDef::ClosedStatusSuffix));
    return true;
}

void SweepBrowserWindows(WindowSystem& windows, SweepView& view, std::int32_t& closedCount) {
    // However the sweep ends, the view then shows what it was given.
    struct EndOfSweep {
        SweepView& view;
        ~EndOfSweep() { view.sweepEnded(); }
    } endOfSweep{view};
    closedCount = 0;
    const std::optional<std::vector<TopLevelWindow>> listed = windows.topLevelWindows();
    if (!listed) {
        view.setStatusText(std::string(ConstDef::ListUnavailableStatus));
        return;
    }
    view.setStatusText(std::string(ConstDef::NotFoundStatus));
    for (const TopLevelWindow& window : *listed) {
        if (!EnumIEWindowProc(window, windows, view, closedCount)) break;
    }
    windows.flush();
}

}  // namespace nixer
