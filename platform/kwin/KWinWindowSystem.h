#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ConstDef.h"
#include "WaitBudget.h"
#include "WindowSystem.h"

class QThread;

namespace nixer {

class KWinReportReceiver;

// Every window KWin manages, native Wayland and XWayland alike, reached by a KWin script that
// Nixer loads over D-Bus for one run at a time: one run lists the windows, topmost first, and
// one closes the windows the sweep asked for. Nixer hears the script on a connection of its own
// under its unique name; it owns no well-known name.
class KWinWindowSystem final : public WindowSystem {
public:
    struct Session {
        std::string busAddress;  // the bus the session publishes; empty: none, and none is started
        std::string runtimeDir;  // empty: XDG_RUNTIME_DIR
    };
    struct Probe {
        bool kwinReached = false;  // KWin answers on the bus, and its scripts can be given to it
        std::string whyNot;
    };

    // Null, with `probe` saying why, when KWin is not on the bus or no private place for the
    // script exists. Scripts a killed Nixer left loaded are unloaded here and before each run.
    static std::unique_ptr<KWinWindowSystem> open(const Session& session, Probe& probe);
    ~KWinWindowSystem() override;

    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override;
    void postClose(WindowId window) override;
    CloseReport flush() override;

    // Called with the script's name once KWin holds it, before it runs.
    void setScriptLoadedHook(std::function<void(const std::string&)> hook) {
        m_scriptLoaded = std::move(hook);
    }

private:
    KWinWindowSystem() = default;
    bool connect(const Session& session, Probe& probe);
    // A call to KWin or the bus bounded by what is left of the sweep's time; an error reply once
    // that is spent.
    QDBusMessage call(const QDBusMessage& message);
    void unloadScript(const std::string& name);
    void unloadLeftovers();
    // One script run; false, with `whyNot`, when it did not finish.
    bool runScript(bool closeRun, const QStringList& toClose, std::string& whyNot);
    void say(const std::string& what);

    QString m_connectionName;
    QDBusConnection m_bus{QString()};
    std::string m_scriptDir;
    QThread* m_thread = nullptr;
    KWinReportReceiver* m_receiver = nullptr;
    std::unordered_map<std::string, WindowId> m_ids;
    std::unordered_map<WindowId, std::string> m_kwinIds;
    WindowId m_nextId = 1;
    std::vector<std::pair<WindowId, QString>> m_pendingCloses;
    std::string m_lastSaid;
    std::function<void(const std::string&)> m_scriptLoaded;
    // Shared by the listing and the close requests of one sweep.
    WaitBudget m_budget{ConstDef::SweepWaitLimit};
};

}  // namespace nixer
