#pragma once

#include <optional>
#include <vector>

#include "WindowSystem.h"

namespace nixer::test {

// Passes everything to a real adapter and notes each close request.
class RecordingCloses final : public WindowSystem {
public:
    explicit RecordingCloses(WindowSystem& inner) : m_inner(inner) {}
    std::vector<WindowId> closed;
    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override {
        return m_inner.topLevelWindows();
    }
    void postClose(WindowId window) override {
        closed.push_back(window);
        m_inner.postClose(window);
    }
    CloseReport flush() override { return m_inner.flush(); }

private:
    WindowSystem& m_inner;
};

}  // namespace nixer::test
