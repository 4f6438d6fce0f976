#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowSystem.h"

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace nixer {

// The toplevels a wlroots compositor lists through its foreign-toplevel management protocol,
// on a connection of Nixer's own. The protocol has no stacking order: windows come in the
// order the compositor announced them.
class WaylandWindowSystem final : public WindowSystem {
public:
    // What connecting found out about the session.
    struct Probe {
        bool displayReached = false;   // a compositor answered
        bool protocolOffered = false;  // and it lists its toplevels to clients
        std::string whyNot;            // when either is false
    };

    // Connects to `displayName`, or to WAYLAND_DISPLAY when null. Null, with `probe` saying
    // why, when no compositor answers or it does not offer the protocol.
    static std::unique_ptr<WaylandWindowSystem> open(const char* displayName, Probe& probe);
    ~WaylandWindowSystem() override;

    std::optional<std::vector<TopLevelWindow>> topLevelWindows() override;
    void postClose(WindowId window) override;
    CloseReport flush() override;

    struct Toplevel;

private:
    WaylandWindowSystem() = default;
    bool connect(Probe& probe);
    void disconnect();
    // Reads what the compositor sent up to now and waits until every toplevel is complete.
    bool syncSnapshot();
    void dropToplevel(Toplevel* toplevel);

    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);

    std::string m_displayName;  // empty: WAYLAND_DISPLAY
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::uint32_t m_managerName = 0;
    std::uint32_t m_managerVersion = 0;
    WindowId m_nextId = 1;
    std::vector<std::unique_ptr<Toplevel>> m_toplevels;  // in the order announced
    bool m_saidLost = false;                             // the lost connection was reported
    std::vector<WindowId> m_pendingCloses;               // written, not yet flushed
};

}  // namespace nixer
