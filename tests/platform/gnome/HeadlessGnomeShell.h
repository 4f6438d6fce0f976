#pragma once

#include <QDBusConnection>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace nixer::test {

// A headless GNOME Shell on Wayland with Xwayland, its own session bus and a stand-in system
// bus, all in a fresh directory that serves as home and runtime directory. Nixer's extension is
// installed from a build directory and enabled before the shell starts.
class HeadlessGnomeShell {
public:
    HeadlessGnomeShell(const std::string& extensionSource, const std::string& extensionUuid);
    ~HeadlessGnomeShell();
    HeadlessGnomeShell(const HeadlessGnomeShell&) = delete;
    HeadlessGnomeShell& operator=(const HeadlessGnomeShell&) = delete;

    // Why the shell did not come up; empty when it did.
    const std::string& failure() const { return m_failure; }
    // Empty when the shell did not come up.
    const std::string& waylandDisplay() const { return m_waylandDisplay; }  // full socket path
    const std::string& xDisplay() const { return m_xDisplay; }
    const std::string& xAuthority() const { return m_xAuthority; }
    const std::string& sessionBusAddress() const { return m_sessionBusAddress; }
    // A connection of the test's own to the shell's session bus.
    QDBusConnection bus() const;

    // The environment for a client of this session, native or X11.
    std::vector<std::string> clientEnvironment() const;
    // Switches the extension in the running shell; whether its bus name followed in time.
    bool setExtensionEnabled(bool enabled);
    bool nameHasOwner(const QString& name) const;
    // Nixer's extension serves its object on the shell's own connection.
    bool extensionServes() const;
    std::string log() const;

private:
    std::vector<std::string> sessionEnvironment() const;
    bool setEnabledExtensions(const std::string& value);
    bool findXwayland();

    std::string m_dir;
    std::string m_runtimeDir;
    std::string m_home;
    std::string m_extensionUuid;
    std::string m_waylandDisplay;
    std::string m_xDisplay;
    std::string m_xAuthority;
    std::string m_sessionBusAddress;
    std::string m_systemBusAddress;
    std::string m_failure;
    QString m_connectionName;
    std::unique_ptr<ChildProcess> m_systemBus;
    std::unique_ptr<ChildProcess> m_sessionBus;
    std::unique_ptr<ChildProcess> m_shell;
};

}  // namespace nixer::test
