#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nixer {

using WindowId = std::uint64_t;

struct TopLevelWindow {
    WindowId id = 0;
    std::string title;  // UTF-8 as the user sees it; empty when the window has none or it cannot be read
};

// A close request the window system could not be given, and why.
struct CloseFailure {
    WindowId window = 0;
    std::string why;
    bool operator==(const CloseFailure&) const = default;
};

// What became of the close requests handed over at once.
struct CloseReport {
    std::vector<WindowId> asked;  // the window system took these requests, in the order queued
    std::vector<CloseFailure> failed;
};

// The desktop's top-level windows and the close request a window's own Close command makes.
class WindowSystem {
public:
    WindowSystem() = default;
    virtual ~WindowSystem() = default;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Every top-level window of every process, hidden ones included, topmost first; nothing at
    // all when the window system could not be asked or did not answer in time.
    virtual std::optional<std::vector<TopLevelWindow>> topLevelWindows() = 0;
    // Queues a close request; never waits for the window, and a vanished window is no error.
    virtual void postClose(WindowId window) = 0;
    // Hands every queued request to the window system and says which it took. A window gone
    // before its request could go out is in neither list: it needed none.
    virtual CloseReport flush() = 0;
};

}  // namespace nixer
