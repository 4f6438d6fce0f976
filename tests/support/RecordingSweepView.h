#pragma once

#include <string>
#include <vector>

#include "BrowserSweep.h"
#include "Notices.h"

namespace nixer::test {

// Keeps what a sweep reports: every log line and every status text in order, and the last one;
// how often the sweep said it had reported all, and what it reported after that; and each line
// told outside the window.
class RecordingSweepView final : public SweepView, public Notices {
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
    void showError(const std::string&, const std::string&) override {}
    void tell(const std::string& line) override { said.push_back(line); }

    std::vector<std::string> lines;
    std::string status;
    std::vector<std::string> statuses;
    int endings = 0;
    int reportsSinceEnd = 0;
    std::vector<std::string> said;
};

}  // namespace nixer::test
