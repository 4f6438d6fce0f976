#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"

namespace nixer::test {

// A D-Bus session bus of its own, and on it a peer written in gjs: `script` runs with the bus as
// its session bus, takes its names and exports its objects, then prints "ready" and runs its main
// loop. A desktop that hangs is a peer whose methods take the call and never answer.
class BusPeer {
public:
    explicit BusPeer(const std::string& script);
    ~BusPeer();
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    // Empty once the peer is ready; otherwise why it is not.
    const std::string& failure() const { return m_failure; }
    const std::string& address() const { return m_address; }
    std::string runtimeDir() const { return m_dir.file("runtime"); }
    // The next line the script printed after "ready"; empty when none came within a few seconds.
    std::string readLine();

private:
    TempDir m_dir;
    std::string m_address;
    std::string m_failure;
    std::unique_ptr<ChildProcess> m_daemon;
    std::unique_ptr<ChildProcess> m_peer;
};

}  // namespace nixer::test
