#pragma once

#include <string>
#include <vector>

#include "BrowserSweep.h"

namespace nixer::test {

// Keeps what a sweep reports: every log line and every status text in order, and the last one;
// and how often the sweep said it had reported all, and what it reported after that.
class RecordingSweepView final : public SweepView {
public:
    void appendLogLine(const std::string& line) override {
        lines.push_back(line);
        ++reportsSinceEnd;
    }
    void setStatusText(const std::string& text) override {
        status = text;
        statuses.push_back(text);
        ++reportsSinceEnd;
    }
    void sweepEnded() override {
        ++endings;
        reportsSinceEnd = 0;
    }
    void sayNotAsked(const std::string& message) override { said.push_back(message); }

    std::vector<std::string> lines;
    std::string status;
    std::vector<std::string> statuses;
    int endings = 0;
    int reportsSinceEnd = 0;
    std::vector<std::string> said;
};

}  // namespace nixer::test
