#include "ConsoleRun.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "BrowserSweep.h"
#include "CommandLine.h"
#include "ConstDef.h"
#include "EscapedText.h"

namespace nixer {

namespace {

// The window list stopped answering, or a write failed: said once, and the run ends with it.
int Fail(ConsoleOutput& output, std::string_view line) {
    output.say(line);
    return ConsoleStatus::Failed;
}

int WriteFailed(ConsoleOutput& output, const std::string& why) {
    std::string line = WriteErrorMessage(why);
    if (line.ends_with('\n')) line.pop_back();
    return Fail(output, line);
}

// Waits, within `bound`, until no window in `asked` is listed; the ones still listed at the end,
// or nullopt when the list could not be had.
std::optional<std::vector<std::size_t>> WaitUntilGone(const std::vector<WindowId>& asked,
                                                      WindowSystem& windows, Clock& clock,
                                                      std::chrono::milliseconds bound) {
    const std::chrono::milliseconds deadline = clock.now() + bound;
    for (;;) {
        const std::optional<std::vector<TopLevelWindow>> listed = windows.topLevelWindows();
        if (!listed) return std::nullopt;
        std::unordered_set<WindowId> present;
        for (const TopLevelWindow& window : *listed) present.insert(window.id);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            if (present.count(asked[i])) open.push_back(i);
        }
        const std::chrono::milliseconds now = clock.now();
        if (open.empty() || now >= deadline) return open;
        clock.sleep(std::min(ConsoleWaitPoll, deadline - now));
    }
}

}  // namespace

int RunConsole(const ConsoleRequest& request, WindowSystem& windows, ConsoleOutput& output, Clock& clock) {
    const auto record = [&](std::string_view title, std::string_view suffix) {
        std::string text = request.nulSeparated ? std::string(title) : EscapedText(title);
        text += suffix;
        text += request.nulSeparated ? '\0' : '\n';
        return output.write(text);
    };

    if (request.action == ConsoleAction::List) {
        const std::optional<std::vector<TopLevelWindow>> listed = windows.topLevelWindows();
        if (!listed) return Fail(output, Tr(ConstDef::ConsoleListUnavailable));
        bool matched = false;
        for (const TopLevelWindow& window : *listed) {
            const std::string title = MatchedTitle(window.title);
            if (title.empty()) continue;
            matched = true;
            if (std::string why = record(title, {}); !why.empty()) return WriteFailed(output, why);
        }
        if (std::string why = output.flush(); !why.empty()) return WriteFailed(output, why);
        return matched ? ConsoleStatus::Matched : ConsoleStatus::NoneMatched;
    }

    const SweepReport report = SweepWindows(windows);
    if (!report.listed) return Fail(output, Tr(ConstDef::ConsoleListUnavailable));
    for (const SweepReport::NotAsked& notAsked : report.notAsked) output.say(NotAskedMessage(notAsked));
    for (const std::string& title : report.asked) {
        if (std::string why = record(title, Tr(ConstDef::LogLineSuffix)); !why.empty())
            return WriteFailed(output, why);
    }
    // The lines are out before any wait, so a script sees what was asked at once.
    if (std::string why = output.flush(); !why.empty()) return WriteFailed(output, why);
    // A request not delivered outweighs a window still open: the script must hear that one
    // window was never asked, even once the others have gone.
    const bool allDelivered = report.notAsked.empty();
    if (report.asked.empty()) return allDelivered ? ConsoleStatus::NoneMatched : ConsoleStatus::Failed;
    if (!request.wait) return allDelivered ? ConsoleStatus::Matched : ConsoleStatus::Failed;

    const std::optional<std::vector<std::size_t>> open =
        WaitUntilGone(report.askedWindows, windows, clock, *request.wait);
    if (!open) return Fail(output, Tr(ConstDef::ConsoleListUnavailable));
    for (const std::size_t i : *open) {
        output.say(TrString(ConstDef::ConsoleStillOpen) + EscapedText(report.asked[i]));
    }
    if (!allDelivered) return ConsoleStatus::Failed;
    return open->empty() ? ConsoleStatus::Matched : ConsoleStatus::StillOpen;
}

}  // namespace nixer
