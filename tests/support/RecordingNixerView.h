/*
 * Stands in for the main window without drawing anything. Setters leave their latest value in
 * public fields, the bounds getters answer from fields a test may fill beforehand, and window
 * actions add a word to one ordered list, so a test can check both the final state and the
 * sequence.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NixerView.h"

namespace nixer::test {

// The main window as plain values; every call is also kept, in order, as one word.
class RecordingNixerView final : public NixerView {
public:
    void appendLogLine(const std::string& line) override { lines.push_back(line); }
    void setStatusText(const std::string& text) override { status = text; }
    void sweepEnded() override {}
    void setCaption(const std::string& text) override { caption = text; }
    WindowBounds outerBounds() const override { return bounds; }
    void setOuterBounds(const WindowBounds& value) override {
        bounds = value;
        calls.push_back("bounds");
    }
    WindowBounds workAreaAt(DesktopPoint point) const override {
        askedAt.push_back(point);
        return workArea;
    }
    void setExitTimerInterval(std::int32_t ms) override { intervalMs = ms; }
    void setExitTimerEnabled(bool enabled) override {
        // The flag holds the latest state and the list holds each switch: on then off leaves false
        // here, but both words there.
        timerEnabled = enabled;
        calls.push_back(enabled ? "timer on" : "timer off");
    }
    void focusExitButton() override { calls.push_back("focus exit"); }
    void showSettingDialog() override { calls.push_back("settings"); }
    void showAboutDialog() override { calls.push_back("about"); }
    void closeWindow() override { calls.push_back("close"); }

    std::vector<std::string> lines;
    std::string status;
    std::string caption;
    WindowBounds bounds{214, 171, 359, 188};
    WindowBounds workArea{0, 0, 1280, 1024};
    // Mutable because workAreaAt() is const yet has to note the point it was asked about.
    mutable std::vector<DesktopPoint> askedAt;
    std::int32_t intervalMs = 5000;
    bool timerEnabled = false;
    std::vector<std::string> calls;
};

}  // namespace nixer::test
