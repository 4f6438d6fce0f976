#include "X11WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "X11Reply.h"

namespace nixer {

namespace {

// Lengths are in 32-bit units. 256 units hold 254 characters of UTF-8 with room to spare;
// COMPOUND_TEXT spends escape sequences and two bytes a character, so WM_NAME gets more.
constexpr std::uint32_t NetWmNameUnits = 256;
constexpr std::uint32_t WmNameUnits = 1024;
constexpr std::uint32_t ListUnits = 1u << 20;

using PropertyReply = X11Reply<xcb_get_property_reply_t>;
using TreeReply = X11Reply<xcb_query_tree_reply_t>;

PropertyReply GetProperty(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    return reply;
}

TreeReply QueryTree(xcb_connection_t* c, xcb_query_tree_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    TreeReply reply(xcb_query_tree_reply(c, cookie, &error));
    std::free(error);
    return reply;
}

// The 32-bit items of a property of format 32, or nothing.
std::vector<std::uint32_t> Items32(const PropertyReply& reply) {
    if (!reply || reply->format != 32) return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

bool Exists(const PropertyReply& reply) {
    return reply && reply->type != XCB_ATOM_NONE;
}

std::vector<xcb_window_t> Children(const TreeReply& reply) {
    if (!reply) return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
}

}  // namespace

X11WindowSystem::X11WindowSystem(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_decoder(*m_connection) {}

std::vector<TopLevelWindow> X11WindowSystem::topLevelWindows() {
    m_connection->discardQueuedErrors();
    if (m_connection->broken()) return {};
    xcb_connection_t* c = m_connection->get();
    const xcb_atom_t wmState = m_connection->atom(X11Atom::WmState);

    // The root's children, and the windows a window manager says it manages.
    const auto rootTreeCookie = xcb_query_tree(c, m_connection->root());
    const auto clientListCookie =
        xcb_get_property(c, 0, m_connection->root(), m_connection->atom(X11Atom::NetClientList),
                         XCB_ATOM_WINDOW, 0, ListUnits);
    m_connection->noteRoundTrip();
    std::vector<xcb_window_t> topLevels = Children(QueryTree(c, rootTreeCookie));
    // The server lists children bottom to top; the sweep wants the topmost first.
    std::reverse(topLevels.begin(), topLevels.end());
    const std::vector<std::uint32_t> clientList = Items32(GetProperty(c, clientListCookie));
    const std::unordered_set<xcb_window_t> managed(clientList.begin(), clientList.end());

    // Under a reparenting window manager a root child is a frame; the application's window,
    // the one carrying WM_STATE, sits inside it.
    const std::size_t n = topLevels.size();
    std::vector<xcb_get_property_cookie_t> stateCookies(n);
    std::vector<xcb_query_tree_cookie_t> treeCookies(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (managed.count(topLevels[i])) continue;
        stateCookies[i] = xcb_get_property(c, 0, topLevels[i], wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
        treeCookies[i] = xcb_query_tree(c, topLevels[i]);
    }
    if (n) m_connection->noteRoundTrip();
    std::vector<xcb_window_t> examined(topLevels);
    std::vector<bool> alive(n, true);
    // Frames whose client is not in the window manager's list: their children, to ask for WM_STATE.
    std::vector<std::vector<xcb_window_t>> unresolved(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (managed.count(topLevels[i])) continue;
        const PropertyReply state = GetProperty(c, stateCookies[i]);
        const TreeReply tree = QueryTree(c, treeCookies[i]);
        if (!tree) {
            alive[i] = false;
            continue;
        }
        if (Exists(state)) continue;
        std::vector<xcb_window_t> children = Children(tree);
        std::reverse(children.begin(), children.end());
        const auto client = std::find_if(children.begin(), children.end(),
                                         [&](xcb_window_t w) { return managed.count(w) != 0; });
        if (client != children.end()) {
            examined[i] = *client;
        } else {
            unresolved[i] = std::move(children);
        }
    }

    std::vector<std::vector<xcb_get_property_cookie_t>> childStateCookies(n);
    bool anyUnresolved = false;
    for (std::size_t i = 0; i < n; ++i) {
        for (const xcb_window_t child : unresolved[i]) {
            childStateCookies[i].push_back(
                xcb_get_property(c, 0, child, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
            anyUnresolved = true;
        }
    }
    if (anyUnresolved) m_connection->noteRoundTrip();
    for (std::size_t i = 0; i < n; ++i) {
        bool found = false;
        for (std::size_t k = 0; k < unresolved[i].size(); ++k) {
            // Every reply is collected, even after a match, so none is left behind.
            if (Exists(GetProperty(c, childStateCookies[i][k])) && !found) {
                examined[i] = unresolved[i][k];
                found = true;
            }
        }
    }

    std::vector<xcb_get_property_cookie_t> netNameCookies(n);
    std::vector<xcb_get_property_cookie_t> nameCookies(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;
        netNameCookies[i] = xcb_get_property(c, 0, examined[i], m_connection->atom(X11Atom::NetWmName),
                                             m_connection->atom(X11Atom::Utf8String), 0, NetWmNameUnits);
        nameCookies[i] =
            xcb_get_property(c, 0, examined[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, WmNameUnits);
    }
    if (n) m_connection->noteRoundTrip();
    std::vector<TopLevelWindow> windows;
    windows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;
        xcb_generic_error_t* error = nullptr;
        const PropertyReply netName(xcb_get_property_reply(c, netNameCookies[i], &error));
        const PropertyReply name = GetProperty(c, nameCookies[i]);
        // An error here means the window went away while the sweep looked at it.
        if (error) {
            std::free(error);
            continue;
        }
        windows.push_back({examined[i], m_decoder.title(netName.get(), name.get())});
    }
    m_connection->discardQueuedErrors();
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
    const auto checkCookie = xcb_get_property(c, 0, root, m_connection->atom(X11Atom::NetSupportingWmCheck),
                                              XCB_ATOM_WINDOW, 0, 1);
    const auto supportedCookie =
        xcb_get_property(c, 0, root, m_connection->atom(X11Atom::NetSupported), XCB_ATOM_ATOM, 0, ListUnits);
    const auto clientListCookie = xcb_get_property(c, 0, root, m_connection->atom(X11Atom::NetClientList),
                                                   XCB_ATOM_WINDOW, 0, ListUnits);
    std::vector<xcb_get_property_cookie_t> protocolCookies;
    protocolCookies.reserve(pending.size());
    for (const xcb_window_t window : pending) {
        protocolCookies.push_back(xcb_get_property(c, 0, window, m_connection->atom(X11Atom::WmProtocols),
                                                   XCB_ATOM_ATOM, 0, ListUnits));
    }
    m_connection->noteRoundTrip();
    const std::vector<std::uint32_t> check = Items32(GetProperty(c, checkCookie));
    const std::vector<std::uint32_t> supported = Items32(GetProperty(c, supportedCookie));
    const std::vector<std::uint32_t> clientList = Items32(GetProperty(c, clientListCookie));
    std::vector<bool> takesDelete;
    takesDelete.reserve(pending.size());
    for (const auto& cookie : protocolCookies) {
        const std::vector<std::uint32_t> protocols = Items32(GetProperty(c, cookie));
        takesDelete.push_back(std::find(protocols.begin(), protocols.end(),
                                        m_connection->atom(X11Atom::WmDeleteWindow)) != protocols.end());
    }

    // A window manager that has quit leaves its properties on the root; its check window then
    // no longer exists or no longer points at itself.
    bool wmCloses = false;
    if (!check.empty() && std::find(supported.begin(), supported.end(),
                                    m_connection->atom(X11Atom::NetCloseWindow)) != supported.end()) {
        const auto selfCookie = xcb_get_property(
            c, 0, check[0], m_connection->atom(X11Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 0, 1);
        m_connection->noteRoundTrip();
        const std::vector<std::uint32_t> self = Items32(GetProperty(c, selfCookie));
        wmCloses = !self.empty() && self[0] == check[0];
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
