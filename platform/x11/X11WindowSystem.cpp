#include "X11WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// The requests in flight for one root child.
struct Step {
    xcb_get_property_cookie_t state{};
    xcb_query_tree_cookie_t tree{};
    std::vector<xcb_get_property_cookie_t> childStates;
};

// Which window a root child stands for; nothing when it is skipped.
struct Resolution {
    std::optional<xcb_window_t> id;
    // Topmost first: the children whose title stands in when the root child has none.
    std::vector<xcb_window_t> titleFallbacks;
};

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
    auto askState = [&](xcb_window_t window) {
        return xcb_get_property(c, 0, window, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
    };
    // Titles are asked for as the windows turn up, _NET_WM_NAME first: most windows carry it, so
    // WM_NAME is asked at the end only of those where it gives no title. Each step sends them after
    // its other requests and collects them after its other replies: xcb keeps replies that come
    // before their turn in a list it searches from the start, so taking them out of order costs
    // time in the square of their number.
    struct Title {
        PropertyReply netWmName;
        PropertyReply wmName;
        bool gone = false;
        bool asked = false;
        bool needed = false;
        bool late = false;
        xcb_get_property_cookie_t lateNetWmNameCookie{};
        xcb_get_property_cookie_t wmNameCookie{};
    };
    std::unordered_map<xcb_window_t, Title> titles;
    std::vector<xcb_window_t> titled;
    std::vector<xcb_get_property_cookie_t> netNameCookies;
    std::size_t titlesTaken = 0;
    auto askNetWmName = [&](xcb_window_t window) {
        return xcb_get_property(c, 0, window, m_connection->atom(X11Atom::NetWmName),
                                m_connection->atom(X11Atom::Utf8String), 0, NetWmNameUnits);
    };
    auto askTitle = [&](xcb_window_t window) { titled.push_back(window); };
    auto sendTitles = [&] {
        for (std::size_t k = netNameCookies.size(); k < titled.size(); ++k)
            netNameCookies.push_back(askNetWmName(titled[k]));
    };
    auto takeTitles = [&] {
        for (; titlesTaken < netNameCookies.size(); ++titlesTaken) {
            xcb_generic_error_t* error = nullptr;
            Title& t = titles[titled[titlesTaken]];
            t.netWmName.reset(xcb_get_property_reply(c, netNameCookies[titlesTaken], &error));
            t.gone = error != nullptr;
            t.asked = true;
            std::free(error);
        }
    };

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
    const std::unordered_set<xcb_window_t> rootChildren(topLevels.begin(), topLevels.end());

    // Under a reparenting window manager a root child is a frame with the client inside. Asking
    // each client for its parent finds the frames without listing their decoration windows.
    std::vector<xcb_window_t> framed;
    for (const xcb_window_t client : managed) {
        if (!rootChildren.count(client)) framed.push_back(client);
    }
    std::vector<xcb_query_tree_cookie_t> parentCookies;
    parentCookies.reserve(framed.size());
    for (const xcb_window_t client : framed) {
        parentCookies.push_back(xcb_query_tree(c, client));
        askTitle(client);
    }
    sendTitles();
    if (!framed.empty()) m_connection->noteRoundTrip();
    std::unordered_map<xcb_window_t, std::vector<xcb_window_t>> clientsOf;
    for (std::size_t k = 0; k < framed.size(); ++k) {
        const TreeReply tree = QueryTree(c, parentCookies[k]);
        if (tree && rootChildren.count(tree->parent)) clientsOf[tree->parent].push_back(framed[k]);
    }
    takeTitles();

    // A managed root child is examined itself. A frame is too if it carries WM_STATE, else the
    // client inside, the topmost one when it holds several. Any other root child is asked for its
    // children, and needs more only when it has some.
    const std::size_t n = topLevels.size();
    std::vector<Step> steps(n);
    for (std::size_t i = 0; i < n; ++i) {
        const xcb_window_t top = topLevels[i];
        if (managed.count(top)) {
            askTitle(top);
        } else if (const auto clients = clientsOf.find(top); clients != clientsOf.end()) {
            steps[i].state = askState(top);
            if (clients->second.size() > 1) steps[i].tree = xcb_query_tree(c, top);
        } else {
            steps[i].tree = xcb_query_tree(c, top);
            askTitle(top);
        }
    }
    sendTitles();
    if (n) m_connection->noteRoundTrip();
    std::vector<Resolution> resolved(n);
    // Topmost first, for the root children still to decide.
    std::vector<std::vector<xcb_window_t>> undecided(n);
    for (std::size_t i = 0; i < n; ++i) {
        const xcb_window_t top = topLevels[i];
        Resolution& r = resolved[i];
        if (managed.count(top)) {
            r.id = top;
            continue;
        }
        const auto clients = clientsOf.find(top);
        if (clients == clientsOf.end()) {
            const TreeReply tree = QueryTree(c, steps[i].tree);
            if (!tree) continue;
            undecided[i] = Children(tree);
            std::reverse(undecided[i].begin(), undecided[i].end());
            if (undecided[i].empty()) r.id = top;
            continue;
        }
        const PropertyReply state = GetProperty(c, steps[i].state);
        std::vector<xcb_window_t> children;
        if (clients->second.size() > 1) {
            children = Children(QueryTree(c, steps[i].tree));
            std::reverse(children.begin(), children.end());
        }
        if (!state) continue;
        if (Exists(state)) {
            r.id = top;
        } else if (clients->second.size() == 1) {
            r.id = clients->second.front();
        } else {
            const auto client = std::find_if(children.begin(), children.end(),
                                             [&](xcb_window_t w) { return managed.count(w) != 0; });
            if (client != children.end()) {
                r.id = *client;
            } else {
                // The frame changed under the sweep; it is decided as any other root child.
                undecided[i] = std::move(children);
            }
        }
    }

    takeTitles();

    // A root child with children and no managed client directly inside is examined itself if it
    // carries WM_STATE, else its topmost child carrying WM_STATE. A window manager still framing a
    // window has reparented it before it sets WM_STATE or lists it: the root child is then an
    // untitled frame with the titled window inside, so the children's titles are asked for too.
    bool anyUndecided = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (undecided[i].empty()) continue;
        anyUndecided = true;
        steps[i].state = askState(topLevels[i]);
        for (const xcb_window_t child : undecided[i]) {
            steps[i].childStates.push_back(askState(child));
            askTitle(child);
        }
    }
    sendTitles();
    if (anyUndecided) m_connection->noteRoundTrip();
    for (std::size_t i = 0; i < n; ++i) {
        if (undecided[i].empty()) continue;
        Resolution& r = resolved[i];
        const PropertyReply state = GetProperty(c, steps[i].state);
        std::optional<xcb_window_t> client, stateChild;
        for (std::size_t k = 0; k < undecided[i].size(); ++k) {
            // Every reply is collected, even after a match, so none is left behind.
            const bool childState = Exists(GetProperty(c, steps[i].childStates[k]));
            const xcb_window_t child = undecided[i][k];
            if (!client && managed.count(child)) client = child;
            if (!stateChild && childState) stateChild = child;
        }
        if (!state) continue;
        if (Exists(state)) {
            r.id = topLevels[i];
        } else if (client || stateChild) {
            r.id = client ? client : stateChild;
        } else {
            r.id = topLevels[i];
            r.titleFallbacks = std::move(undecided[i]);
        }
    }

    takeTitles();

    // WM_NAME where _NET_WM_NAME gave no title, and both names of a window decided on only now.
    for (const Resolution& r : resolved) {
        if (!r.id) continue;
        titles[*r.id].needed = true;
        for (const xcb_window_t child : r.titleFallbacks) titles[child].needed = true;
    }
    bool anyLate = false;
    for (auto& [window, t] : titles) {
        if (!t.needed || t.gone || (t.asked && m_decoder.titledByNetWmName(t.netWmName.get()))) continue;
        if (!t.asked) {
            t.lateNetWmNameCookie = askNetWmName(window);
        }
        t.wmNameCookie =
            xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, WmNameUnits);
        t.late = true;
        anyLate = true;
    }
    if (anyLate) m_connection->noteRoundTrip();
    for (auto& [window, t] : titles) {
        if (!t.late) continue;
        xcb_generic_error_t* error = nullptr;
        if (!t.asked) {
            t.netWmName.reset(xcb_get_property_reply(c, t.lateNetWmNameCookie, &error));
            t.gone = t.gone || error != nullptr;
            std::free(error);
            error = nullptr;
        }
        t.wmName.reset(xcb_get_property_reply(c, t.wmNameCookie, &error));
        t.gone = t.gone || error != nullptr;
        std::free(error);
    }
    // The title, or nothing when the window went away while the sweep looked at it.
    auto titleOf = [&](xcb_window_t window) -> std::optional<std::string> {
        const Title& t = titles[window];
        if (t.gone) return std::nullopt;
        return m_decoder.title(t.netWmName.get(), t.wmName.get());
    };

    std::vector<TopLevelWindow> windows;
    windows.reserve(n);
    for (const Resolution& r : resolved) {
        if (!r.id) continue;
        std::optional<std::string> title = titleOf(*r.id);
        if (!title) continue;
        WindowId id = *r.id;
        if (title->empty()) {
            for (const xcb_window_t child : r.titleFallbacks) {
                std::optional<std::string> inner = titleOf(child);
                if (inner && !inner->empty()) {
                    title = std::move(inner);
                    id = child;
                    break;
                }
            }
        }
        windows.push_back({id, std::move(*title)});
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
