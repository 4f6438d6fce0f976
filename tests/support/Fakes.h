#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AddressOpener.h"
#include "KeyState.h"
#include "WindowSystem.h"

namespace nixer::test {

// Serves scripted windows, or a listing that fails, and records the close requests made, in order.
// A request for a window in `undeliverable` is reported failed with its reason; one for a window
// in `gone` is reported in neither list, as for a window that closed before it was asked.
class RecordingWindowSystem final : public WindowSystem {
public:
    std::vector<TopLevelWindow> windows;
    bool listingFails = false;
    std::map<WindowId, std::string> undeliverable;
    std::set<WindowId> gone;
    std::vector<WindowId> closed;
    int flushes = 0;
    int listings = 0;

    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override {
        ++listings;
        if (listingFails) return std::nullopt;
        return windows;
    }
    void postClose(WindowId window) override {
        closed.push_back(window);
        m_queued.push_back(window);
    }
    CloseReport flush() override {
        ++flushes;
        CloseReport report;
        for (const WindowId window : m_queued) {
            if (const auto it = undeliverable.find(window); it != undeliverable.end()) {
                report.failed.push_back({window, it->second});
            } else if (!gone.count(window)) {
                report.asked.push_back(window);
            }
        }
        m_queued.clear();
        return report;
    }

private:
    std::vector<WindowId> m_queued;
};

class FixedKeyState final : public KeyState {
public:
    bool shift = false;
    bool control = false;
    bool shiftHeld() override { return shift; }
    bool controlHeld() override { return control; }
};

class RecordingOpener final : public AddressOpener {
public:
    std::vector<std::string> opened;
    void open(const std::string& address) override { opened.push_back(address); }
};

}  // namespace nixer::test
