#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AddressOpener.h"
#include "ExecutableLocation.h"
#include "KeyState.h"
#include "Notices.h"
#include "SettingsFolders.h"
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

// An executable in a folder that takes new files and no system-wide install put it in, so the
// settings live beside it.
class FixedLocation final : public ExecutableLocation {
public:
    explicit FixedLocation(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::string> directory(std::string&) override { return m_folder; }

private:
    std::string m_folder;
};

class WritableFolders final : public SettingsFolders {
public:
    std::optional<std::string> userFolder(std::string& whyNot) override {
        whyNot = "no user folder in tests";
        return std::nullopt;
    }
    bool isSystemInstall(const std::string&) override { return false; }
    bool canCreateFileIn(const std::string&) override { return true; }
    bool createFolder(const std::string&, std::string&) override { return true; }
};

// Keeps each error box's title and message, answering it at once, and each line told; `onError`,
// when set, is called with each box as it shows.
class RecordingNotices final : public Notices {
public:
    struct Error {
        std::string title;
        std::string message;
        bool operator==(const Error&) const = default;
    };
    std::vector<Error> errors;
    std::vector<std::string> lines;
    std::function<void(const Error&)> onError;

    void showError(const std::string& title, const std::string& message) override {
        errors.push_back({title, message});
        if (onError) onError(errors.back());
    }
    void tell(const std::string& line) override { lines.push_back(line); }
};

}  // namespace nixer::test
