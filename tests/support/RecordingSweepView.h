#pragma once

#include <string>
#include <vector>

#include "BrowserSweep.h"

namespace nixer::test {

// Keeps what a sweep reports: every log line and every status text in order, and the last one.
class RecordingSweepView final : public SweepView {
public:
    void appendLogLine(const std::string& line) override { lines.push_back(line); }
    void setStatusText(const std::string& text) override {
        status = text;
        statuses.push_back(text);
    }

    std::vector<std::string> lines;
    std::string status;
    std::vector<std::string> statuses;
};

}  // namespace nixer::test
