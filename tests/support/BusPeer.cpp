/*
 * Brings up a private D-Bus session bus and runs a gjs script on it. The peer starts only once the
 * bus's socket file exists, and its first line must be "ready"; a step that falls short leaves its
 * reason in m_failure. Where the bus never came up there is no peer, and readLine gives an empty
 * string.
 */
#include "BusPeer.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "Wait.h"

namespace nixer::test {

BusPeer::BusPeer(const std::string& script) : m_address("unix:path=" + m_dir.file("bus")) {
    mkdir(runtimeDir().c_str(), 0700);
    m_daemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + m_address},
        std::vector<std::string>{"PATH=/usr/bin:/bin"}, m_dir.file("bus.log"));
    if (!WaitUntil([&] { return std::filesystem::exists(m_dir.file("bus")); })) {
        m_failure = "dbus-daemon did not start: " + ReadFileBytes(m_dir.file("bus.log"));
        return;
    }
    m_peer =
        std::make_unique<ChildProcess>(std::vector<std::string>{"gjs", "-c", script}, std::string(), true,
                                       ChildProcess::Environment{{"DBUS_SESSION_BUS_ADDRESS", m_address}});
    const std::optional<std::string> ready = m_peer->readLine(DefaultWaitBound);
    if (ready != "ready") m_failure = "the gjs peer did not get ready: " + ready.value_or("(nothing)");
}

BusPeer::~BusPeer() {
    // The peer goes first, while its bus still runs.
    m_peer.reset();
    m_daemon.reset();
}

std::string BusPeer::readLine() {
    return m_peer ? m_peer->readLine(DefaultWaitBound).value_or(std::string()) : std::string();
}

}  // namespace nixer::test
