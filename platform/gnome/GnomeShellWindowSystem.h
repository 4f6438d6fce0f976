#pragma once

#include <QDBusConnection>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConstDef.h"
#include "WaitBudget.h"
#include "WindowSystem.h"

namespace nixer {

// The windows GNOME Shell lists through Nixer's own extension, native Wayland and XWayland ones
// alike, topmost first. The extension hands out only windows whose title holds the match text;
// the sweep's own rules still decide on each.
class GnomeShellWindowSystem final : public WindowSystem {
public:
    // The extension's uuid, as `gnome-extensions enable` takes it.
    static const char* const ExtensionUuid;

    // What asking the session bus found out.
    struct Probe {
        bool shellRunning = false;     // GNOME Shell owns its name on the bus
        bool extensionActive = false;  // and Nixer's extension answers in it
        std::string whyNot;            // when either is false
    };

    // Null, with `probe` saying why, unless the extension answers on `bus`.
    static std::unique_ptr<GnomeShellWindowSystem> open(const QDBusConnection& bus, Probe& probe);

    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override;
    void postClose(WindowId window) override;
    CloseReport flush() override;

private:
    GnomeShellWindowSystem(const QDBusConnection& bus, const QString& shell) : m_bus(bus), m_shell(shell) {}

    QDBusConnection m_bus;
    QString m_shell;  // the shell's unique name on the bus: calls go to it and nobody else
    std::vector<WindowId> m_pending;
    bool m_saidLost = false;  // a failed listing was reported
    // Shared by the listing and the close requests of one sweep.
    WaitBudget m_budget{ConstDef::SweepWaitLimit};
};

}  // namespace nixer
