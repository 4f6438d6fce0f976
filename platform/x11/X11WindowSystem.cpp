#include "X11WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "X11Reply.h"
#include "X11RequestBatch.h"
#include "X11TopLevelSweep.h"

namespace nixer {

namespace {

constexpr std::uint32_t ListUnits = 1u << 20;

}  // namespace

X11WindowSystem::X11WindowSystem(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_decoder(*m_connection) {}

std::optional<std::vector<TopLevelWindow>> X11WindowSystem::topLevelWindows() {
    m_connection->discardQueuedErrors();
    if (m_connection->broken()) return std::nullopt;
    std::vector<TopLevelWindow> windows = X11TopLevelSweep(*m_connection, m_decoder).run();
    m_connection->discardQueuedErrors();
    // A connection that broke during the listing leaves its replies missing, not the windows.
    if (m_connection->broken()) return std::nullopt;
    return windows;
}

void X11WindowSystem::postClose(WindowId window) {
    m_pendingCloses.push_back(static_cast<xcb_window_t>(window));
}

void X11WindowSystem::flush() {
    std::vector<xcb_window_t> pending;
    pending.swap(m_pendingCloses);
    xcb_connection_t* c = m_connection->get();
    if (pending.empty() || m_connection->broken()) {
        xcb_flush(c);
        return;
    }
    const xcb_window_t root = m_connection->root();

    // Whether a window manager runs that closes windows for others, which windows it manages,
    // and which windows take WM_DELETE_WINDOW themselves.
    X11RequestBatch batch(*m_connection);
    batch.getProperty(root, m_connection->atom(X11Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 1);
    batch.getProperty(root, m_connection->atom(X11Atom::NetSupported), XCB_ATOM_ATOM, ListUnits);
    batch.getProperty(root, m_connection->atom(X11Atom::NetClientList), XCB_ATOM_WINDOW, ListUnits);
    for (const xcb_window_t window : pending) {
        batch.getProperty(window, m_connection->atom(X11Atom::WmProtocols), XCB_ATOM_ATOM, ListUnits);
    }
    const std::vector<std::uint32_t> check = PropertyItems32(batch.takeProperty());
    const std::vector<std::uint32_t> supported = PropertyItems32(batch.takeProperty());
    const std::vector<std::uint32_t> clientList = PropertyItems32(batch.takeProperty());
    std::vector<bool> takesDelete;
    takesDelete.reserve(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const std::vector<std::uint32_t> protocols = PropertyItems32(batch.takeProperty());
        takesDelete.push_back(std::find(protocols.begin(), protocols.end(),
                                        m_connection->atom(X11Atom::WmDeleteWindow)) != protocols.end());
    }

    // A window manager that has quit leaves its properties on the root; its check window then
    // no longer exists or no longer points at itself.
    bool wmCloses = false;
    if (!check.empty() && std::find(supported.begin(), supported.end(),
                                    m_connection->atom(X11Atom::NetCloseWindow)) != supported.end()) {
        X11RequestBatch self(*m_connection);
        self.getProperty(check[0], m_connection->atom(X11Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 1);
        const std::vector<std::uint32_t> pointsAt = PropertyItems32(self.takeProperty());
        wmCloses = !pointsAt.empty() && pointsAt[0] == check[0];
    }
    const std::unordered_set<xcb_window_t> managed(clientList.begin(), clientList.end());

    for (std::size_t i = 0; i < pending.size(); ++i) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = pending[i];
        if (wmCloses && managed.count(pending[i])) {
            // What a title bar's close button does: the window manager then applies its own rules.
            message.type = m_connection->atom(X11Atom::NetCloseWindow);
            message.data.data32[0] = XCB_CURRENT_TIME;
            message.data.data32[1] = 2;  // source indication: a direct user action
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&message));
        } else if (takesDelete[i]) {
            message.type = m_connection->atom(X11Atom::WmProtocols);
            message.data.data32[0] = m_connection->atom(X11Atom::WmDeleteWindow);
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, pending[i], XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
        }
        // Otherwise the window offers no polite way to close, and Nixer never forces one.
    }
    xcb_flush(c);
    m_connection->discardQueuedErrors();
}

}  // namespace nixer
