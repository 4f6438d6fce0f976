#include "BrowserSweep.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ConstDef.h"
#include "EscapedText.h"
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
    // A control in the title is drawn, never obeyed: a line feed must not make a second line.
    const std::string shown = ShownControls(title);
    title = shown;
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
    line += Tr(ConstDef::LogLineSuffix);
    return line;
}

std::string MatchedTitle(const std::string& title) {
    if (title.empty()) return {};
    std::string cut = CutTitle(title);
    // A NUL ends the title as the window system hands it over.
    if (const std::size_t nul = cut.find('\0'); nul != std::string::npos) cut.resize(nul);
    if (cut.find(ConstDef::WindowMatchText) == std::string::npos) return {};
    return cut;
}

void EnumIEWindowProc(const TopLevelWindow& window, WindowSystem& windows,
                      std::vector<std::pair<WindowId, std::string>>& queued) {
    std::string title = MatchedTitle(window.title);
    if (title.empty()) return;
    windows.postClose(window.id);
    queued.emplace_back(window.id, std::move(title));
}

SweepReport SweepWindows(WindowSystem& windows) {
    SweepReport report;
    const std::optional<std::vector<TopLevelWindow>> listed = windows.topLevelWindows();
    if (!listed) return report;
    report.listed = true;
    std::vector<std::pair<WindowId, std::string>> queued;
    for (const TopLevelWindow& window : *listed) EnumIEWindowProc(window, windows, queued);
    if (queued.empty()) return report;

    // Only what the window system took is reported as asked: a request lost on the way must
    // never read as a window closed.
    const CloseReport closes = windows.flush();
    const std::unordered_set<WindowId> asked(closes.asked.begin(), closes.asked.end());
    std::unordered_map<WindowId, const std::string*> failed;
    for (const CloseFailure& failure : closes.failed) failed.emplace(failure.window, &failure.why);
    for (auto& [id, title] : queued) {
        if (asked.count(id)) {
            report.asked.push_back(std::move(title));
            report.askedWindows.push_back(id);
        } else if (const auto it = failed.find(id); it != failed.end()) {
            report.notAsked.push_back({std::move(title), *it->second});
        }
        // In neither list: the window went before its request, and needed none.
    }
    return report;
}

std::string NotAskedMessage(const SweepReport::NotAsked& notAsked) {
    return std::string(ConstDef::NoticePrefix) + "\"" + EscapedText(notAsked.title) +
           TrString(ConstDef::NotAskedNotice) + EscapedText(notAsked.why);
}

void ShowSweep(const SweepReport& report, SweepView& view, Notices& notices, std::int32_t& closedCount) {
    closedCount = 0;
    if (!report.listed) {
        view.setStatusText(TrString(ConstDef::ListUnavailableStatus));
        return;
    }
    view.setStatusText(TrString(ConstDef::NotFoundStatus));
    const auto closedStatus = [&] {
        return std::to_string(closedCount) + TrString(ConstDef::ClosedStatusSuffix);
    };
    for (const std::string& title : report.asked) {
        view.appendLogLine(LogLine(title));
        ++closedCount;
        view.setStatusText(closedStatus());
    }
    if (report.notAsked.empty()) return;
    for (const SweepReport::NotAsked& notAsked : report.notAsked) notices.tell(NotAskedMessage(notAsked));
    view.setStatusText(closedStatus() + " " + std::to_string(report.notAsked.size()) +
                       TrString(ConstDef::NotAskedStatusSuffix));
}

SweepReport SweepBrowserWindows(WindowSystem& windows, SweepView& view, Notices& notices,
                                std::int32_t& closedCount) {
    // However the sweep ends, the view then shows what it was given.
    struct EndOfSweep {
        SweepView& view;
        ~EndOfSweep() { view.sweepEnded(); }
    } endOfSweep{view};
    closedCount = 0;
    SweepReport report = SweepWindows(windows);
    ShowSweep(report, view, notices, closedCount);
    return report;
}

}  // namespace nixer
