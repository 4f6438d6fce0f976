#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace nixer::test {

// A private Xvfb on a display number the server picks itself, so parallel tests never collide.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"
    const std::string& display() const { return m_display; }
    // Ends the server now, as a crash or a logout would.
    void stop();

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_display;
};

}  // namespace nixer::test
