#include "BrowserSweep.h"

#include "ConstDef.h"
#include "Utf8Text.h"

namespace nixer {

std::string CutTitle(const std::string& title) {
    return std::string(Utf8Prefix(title, ConstDef::TitleCharacterLimit));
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
    view.appendLogLine(std::string(visible) + std::string(ConstDef::LogLineSuffix));
    windows.postClose(window.id);
    ++closedCount;
    view.setStatusText(std::to_string(closedCount) + std::string(ConstDef::ClosedStatusSuffix));
    return true;
}

void SweepBrowserWindows(WindowSystem& windows, SweepView& view, std::int32_t& closedCount) {
    closedCount = 0;
    view.setStatusText(std::string(ConstDef::NotFoundStatus));
    for (const TopLevelWindow& window : windows.topLevelWindows()) {
        if (!EnumIEWindowProc(window, windows, view, closedCount)) break;
    }
    windows.flush();
}

}  // namespace nixer
