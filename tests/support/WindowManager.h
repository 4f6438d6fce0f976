#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace nixer::test {

// openbox on a test's display, started and waited for until it has taken the screen over.
class WindowManager {
public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Kills openbox as a crash would, leaving its properties on the root behind.
    void kill();

private:
    std::unique_ptr<ChildProcess> m_process;
};

}  // namespace nixer::test
