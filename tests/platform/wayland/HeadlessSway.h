#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace nixer::test {

// A headless sway with XWayland in a runtime directory of its own. Sway refuses to run as
// root, so under root it runs as nobody and its clients can run as that user too.
class HeadlessSway {
public:
    explicit HeadlessSway(const std::string& extraConfig = {});
    ~HeadlessSway();
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;

    // Empty when sway did not come up; `failure()` then says why.
    const std::string& waylandDisplay() const { return m_waylandDisplay; }  // full socket path
    const std::string& xDisplay() const { return m_xDisplay; }
    const std::string& failure() const { return m_failure; }
    const std::string& runtimeDir() const { return m_runtimeDir; }

    // The environment for a client of this compositor.
    std::vector<std::string> clientEnvironment() const;
    // The command prefix that runs a program as the compositor's user (XWayland admits no other).
    std::vector<std::string> asCompositorUser() const;
    std::string log() const;

private:
    std::string m_runtimeDir;
    std::string m_waylandDisplay;
    std::string m_xDisplay;
    std::string m_failure;
    std::unique_ptr<ChildProcess> m_sway;
};

}  // namespace nixer::test
