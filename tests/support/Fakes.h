#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AddressOpener.h"
#include "KeyState.h"
#include "WindowSystem.h"

namespace nixer::test {

// Serves scripted windows, or a listing that fails, and records the close requests made, in order.
class RecordingWindowSystem final : public WindowSystem {
public:
    std::vector<TopLevelWindow> windows;
    bool listingFails = false;
    std::vector<WindowId> closed;
    int flushes = 0;
    int listings = 0;

    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override {
        ++listings;
        if (listingFails) return std::nullopt;
        return windows;
    }
    void postClose(WindowId window) override { closed.push_back(window); }
    void flush() override { ++flushes; }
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
