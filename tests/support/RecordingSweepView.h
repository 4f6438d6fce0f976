#pragma once

#include <string>
#include <vector>

#include "BrowserSweep.h"

namespace nixer::test {

// Keeps what a sweep reports: every log line in order and the last status text.
class RecordingSweepView final : public SweepView {
public:
    void appendLogLine(const std::string& line) override { lines.push_back(line); }
    void setStatusText(const std::string& text) override { status = text; }

    std::vector<std::string> lines;
    std::string status;
};

}  // namespace nixer::test
