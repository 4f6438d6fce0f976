#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace nixer::test {

// nixer_test_client running on a display, with the windows it made, in the order asked for.
class TestClient {
public:
    // `args` as nixer_test_client takes them; returns once every window exists on the server.
    TestClient(const std::string& executable, const std::string& display,
               const std::vector<std::string>& args);

    const std::vector<xcb_window_t>& windows() const { return m_windows; }
    ChildProcess& process() { return *m_process; }

private:
    std::unique_ptr<ChildProcess> m_process;
    std::vector<xcb_window_t> m_windows;
};

}  // namespace nixer::test
