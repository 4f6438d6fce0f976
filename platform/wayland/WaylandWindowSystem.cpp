/*
 * Keeps a list of the compositor's toplevels and asks chosen ones to close. Connecting finds the
 * manager in the registry, binds it and runs roundtrips, during which the listeners add, fill in
 * and drop entries of m_toplevels. Each sweep runs the roundtrips again and copies the list out,
 * reconnecting first if the connection or the manager is gone. Close requests are queued by
 * postClose, and flush pushes them out and reports on them. Events are dispatched only inside a
 * roundtrip, so no listener runs between sweeps.
 */
#include "WaylandWindowSystem.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace nixer {

namespace {

// The compositor answers the bind with every toplevel and its details at once; the bound only
// guards against one that never finishes a toplevel.
constexpr int SnapshotRoundtrips = 4;
// The toplevel listener below has a handler for each event up to this version; binding a higher
// one could bring events it has no slot for.
constexpr std::uint32_t ManagerVersion = 3;
constexpr std::chrono::seconds FlushLimit{5};

}  // namespace

// One announced window. Its address is the data pointer of its handle's listener, so it must not
// move while the handle lives; m_toplevels therefore holds pointers rather than values.
struct WaylandWindowSystem::Toplevel {
    WaylandWindowSystem* owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    WindowId id = 0;
    std::string title;
    std::string pendingTitle;
    bool complete = false;  // its first `done` arrived

    static void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
        static_cast<Toplevel*>(data)->pendingTitle = title ? title : "";
    }
    // Events of no interest still get an empty handler, because libwayland aborts the process when
    // an event arrives for a null listener entry.
    static void onAppId(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    static void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void onState(void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {}
    static void onDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
        // Details apply together once the compositor says they are complete.
        auto* self = static_cast<Toplevel*>(data);
        // Copied, not moved: a later `done` may follow a change of something other than the title,
        // and must then find the last title still pending.
        self->title = self->pendingTitle;
        self->complete = true;
    }
    static void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
        auto* self = static_cast<Toplevel*>(data);
        // This frees self, so nothing may use it afterwards.
        self->owner->dropToplevel(self);
    }
    static void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    static constexpr zwlr_foreign_toplevel_handle_v1_listener Listener{
        onTitle, onAppId, onOutputEnter, onOutputLeave, onState, onDone, onClosed, onParent,
    };
};

std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::open(const char* displayName, Probe& probe) {
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<WaylandWindowSystem> windows(new WaylandWindowSystem);
    if (displayName) windows->m_displayName = displayName;
    if (!windows->connect(probe)) return nullptr;
    return windows;
}

WaylandWindowSystem::~WaylandWindowSystem() {
    disconnect();
}

// Expects to start disconnected, and leaves the object disconnected again on each failure, so it
// can simply be called anew at a later sweep.
bool WaylandWindowSystem::connect(Probe& probe) {
    probe = Probe{};
    m_display = wl_display_connect(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!m_display) {
        probe.whyNot = "no Wayland compositor answers";
        return false;
    }
    probe.displayReached = true;

    static constexpr wl_registry_listener RegistryListener{onGlobal, onGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &RegistryListener, this);
    // This roundtrip delivers the globals to onGlobal. If m_managerName is still zero after it, no
    // manager was announced.
    if (wl_display_roundtrip(m_display) < 0) {
        probe.whyNot = "the Wayland compositor closed the connection";
        disconnect();
        return false;
    }
    if (m_managerName == 0) {
        probe.whyNot = "the Wayland compositor does not list its windows to other programs";
        disconnect();
        return false;
    }

    static constexpr zwlr_foreign_toplevel_manager_v1_listener ManagerListener{onToplevel, onFinished};
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(m_registry, m_managerName, &zwlr_foreign_toplevel_manager_v1_interface,
                         std::min(ManagerVersion, m_managerVersion)));
    // Attached before the next roundtrip dispatches anything, so no announcement of a toplevel is
    // missed.
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &ManagerListener, this);
    if (!syncSnapshot()) {
        probe.whyNot = "the Wayland compositor closed the connection";
        disconnect();
        return false;
    }
    probe.protocolOffered = true;
    return true;
}

// Proxies are destroyed while their connection still exists, so the display goes last. The
// pointers and the manager's name are reset, which makes a second call do nothing and lets connect
// start over. m_displayName and m_nextId are kept for that reconnect.
void WaylandWindowSystem::disconnect() {
    for (const auto& toplevel : m_toplevels) zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    m_toplevels.clear();
    if (m_manager) zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
    m_manager = nullptr;
    if (m_registry) wl_registry_destroy(m_registry);
    m_registry = nullptr;
    m_managerName = 0;
    m_managerVersion = 0;
    if (m_display) wl_display_disconnect(m_display);
    m_display = nullptr;
}

// False only when the connection fails. An empty list counts as complete after one roundtrip; a
// toplevel whose `done` has not come yet costs another. One still incomplete after the last
// roundtrip stays in the list with an empty title, and the result is true all the same.
bool WaylandWindowSystem::syncSnapshot() {
    for (int i = 0; i < SnapshotRoundtrips; ++i) {
        if (wl_display_roundtrip(m_display) < 0) return false;
        const bool complete = std::all_of(m_toplevels.begin(), m_toplevels.end(),
                                          [](const auto& toplevel) { return toplevel->complete; });
        if (complete) break;
    }
    return true;
}

std::optional<std::vector<TopLevelWindow>> WaylandWindowSystem::topLevelWindows() {
    // A manager the compositor finished announces no new toplevels either.
    if (!m_display || !m_manager || !syncSnapshot()) {
        // The compositor may drop a client that left its events unread too long between sweeps;
        // a fresh connection brings a fresh snapshot.
        disconnect();
        Probe probe;
        if (!connect(probe)) {
            // Only the first failed sweep of an outage is reported; a successful reconnect arms
            // the message again.
            if (!m_saidLost)
                std::fprintf(stderr, "nixer: Wayland windows cannot be swept: %s\n", probe.whyNot.c_str());
            m_saidLost = true;
            return std::nullopt;
        }
        // connect has taken a snapshot itself, so the list is filled without another sync.
        m_saidLost = false;
    }
    std::vector<TopLevelWindow> windows;
    windows.reserve(m_toplevels.size());
    for (const auto& toplevel : m_toplevels) windows.push_back(TopLevelWindow{toplevel->id, toplevel->title});
    return windows;
}

void WaylandWindowSystem::postClose(WindowId window) {
    const auto it = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                                 [window](const auto& toplevel) { return toplevel->id == window; });
    // A toplevel already gone needs no request.
    if (it == m_toplevels.end()) return;
    // This only asks. The entry stays in m_toplevels until the compositor sends `closed`, so a
    // window that declines shows up again in the next sweep.
    zwlr_foreign_toplevel_handle_v1_close((*it)->handle);
    m_pendingCloses.push_back(window);
}

CloseReport WaylandWindowSystem::flush() {
    CloseReport report;
    std::vector<WindowId> pending;
    // Emptied up front, so a later flush does not report these windows a second time.
    pending.swap(m_pendingCloses);
    if (pending.empty() || !m_display) return report;
    const auto deadline = std::chrono::steady_clock::now() + FlushLimit;
    // A full socket takes the rest once the compositor has read; only a dead one loses requests.
    std::string whyNot;
    while (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN) {
            whyNot = std::string("the connection to the Wayland compositor broke: ") + std::strerror(errno);
            break;
        }
        // The limit covers the whole flush, not each wait: after 3 s spent waiting, the next poll
        // gets at most 2000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            whyNot =
                "the Wayland compositor took no requests for " + std::to_string(FlushLimit.count()) + " s";
            break;
        }
        pollfd fd{wl_display_get_fd(m_display), POLLOUT, 0};
        // A timeout or an interrupting signal is no failure here: the loop goes round, and the
        // next flush or the deadline decides.
        if (poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            whyNot = std::string("the connection to the Wayland compositor cannot be waited on: ") +
                     std::strerror(errno);
            break;
        }
    }
    // The requests travel in one stream: the compositor has either all of them or none it can
    // be counted on to have.
    for (const WindowId window : pending) {
        if (whyNot.empty()) {
            report.asked.push_back(window);
        } else {
            report.failed.push_back({window, whyNot});
        }
    }
    return report;
}

void WaylandWindowSystem::dropToplevel(Toplevel* toplevel) {
    // The handle is destroyed first, while the entry that holds it still exists; the erase then
    // frees the entry.
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    std::erase_if(m_toplevels, [toplevel](const auto& held) { return held.get() == toplevel; });
}

void WaylandWindowSystem::onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                   std::uint32_t version) {
    auto* self = static_cast<WaylandWindowSystem*>(data);
    // The first manager announced is kept and later ones are ignored. Binding is left to connect,
    // once the roundtrip is over.
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 &&
        self->m_managerName == 0) {
        self->m_managerName = name;
        self->m_managerVersion = version;
    }
}

void WaylandWindowSystem::onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

void WaylandWindowSystem::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                     zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<WaylandWindowSystem*>(data);
    auto toplevel = std::make_unique<Toplevel>();
    toplevel->owner = self;
    toplevel->handle = handle;
    // The count goes on across reconnects, so an id handed out before one does not come to mean
    // another window after it.
    toplevel->id = self->m_nextId++;
    // The title and `done` come as later events on this handle, so the listener has to be in place
    // before this handler returns. The raw pointer stays good when the unique_ptr moves into the
    // list.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &Toplevel::Listener, toplevel.get());
    self->m_toplevels.push_back(std::move(toplevel));
}

void WaylandWindowSystem::onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    // The compositor will announce no more toplevels; the object is ours to free.
    auto* self = static_cast<WaylandWindowSystem*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    // Null makes the next sweep reconnect, and keeps disconnect from destroying the manager a
    // second time.
    self->m_manager = nullptr;
}

}  // namespace nixer
