#include "X11TopLevelSweep.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "X11RequestBatch.h"

namespace nixer {

namespace {

// Lengths are in 32-bit units. 256 units hold 254 characters of UTF-8 with room to spare;
// COMPOUND_TEXT spends escape sequences and two bytes a character, so WM_NAME gets more.
constexpr std::uint32_t NetWmNameUnits = 256;
constexpr std::uint32_t WmNameUnits = 1024;

bool Exists(const X11Reply<xcb_get_property_reply_t>& reply) {
    return reply && reply->type != XCB_ATOM_NONE;
}

// The children of a tree reply, topmost first (the server lists them bottom to top).
std::vector<xcb_window_t> ChildrenTopmostFirst(const X11Reply<xcb_query_tree_reply_t>& reply) {
    if (!reply) return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return std::vector<xcb_window_t>(
        std::make_reverse_iterator(children + xcb_query_tree_children_length(reply.get())),
        std::make_reverse_iterator(children));
}

}  // namespace

X11TopLevelSweep::X11TopLevelSweep(X11Connection& connection, X11TitleDecoder& decoder)
    : m_connection(connection), m_decoder(decoder) {}

std::vector<TopLevelWindow> X11TopLevelSweep::run() {
    listRootChildren();
    findFrames();
    resolveRootChildren();
    resolveUndecided();
    readMissingTitles();
    return titledWindows();
}

// The root's children, and the windows a window manager says it manages.
void X11TopLevelSweep::listRootChildren() {
    X11RequestBatch batch(m_connection);
    batch.queryTree(m_connection.root());
    batch.getProperty(m_connection.root(), m_connection.atom(X11Atom::NetClientList), XCB_ATOM_WINDOW,
                      ClientListLimit);
    m_topLevels = ChildrenTopmostFirst(batch.takeTree());
    const X11Reply<xcb_get_property_reply_t> clientListReply = batch.takeProperty();
    m_clientListCut = clientListReply && clientListReply->bytes_after > 0;
    const std::vector<std::uint32_t> clientList = PropertyItems32(clientListReply);
    m_managed = std::unordered_set<xcb_window_t>(clientList.begin(), clientList.end());
    m_rootChildren = std::unordered_set<xcb_window_t>(m_topLevels.begin(), m_topLevels.end());
}

// Under a reparenting window manager a root child is a frame with the client inside. Asking
// each client for its parent finds the frames without listing their decoration windows.
void X11TopLevelSweep::findFrames() {
    std::vector<xcb_window_t> framed;
    for (const xcb_window_t client : m_managed) {
        if (!m_rootChildren.count(client)) framed.push_back(client);
    }
    X11RequestBatch batch(m_connection);
    for (const xcb_window_t client : framed) {
        batch.queryTree(client);
        askTitle(client);
    }
    sendTitles(batch);
    for (const xcb_window_t client : framed) {
        const X11Reply<xcb_query_tree_reply_t> tree = batch.takeTree();
        if (tree && m_rootChildren.count(tree->parent)) m_clientsOf[tree->parent].push_back(client);
    }
    takeTitles(batch);
}

// A managed root child is examined itself. A frame is too if it carries WM_STATE, else the
// client inside, the topmost one when it holds several. Any other root child is asked for its
// children, and needs more only when it has some.
void X11TopLevelSweep::resolveRootChildren() {
    const std::size_t n = m_topLevels.size();
    X11RequestBatch batch(m_connection);
    for (const xcb_window_t top : m_topLevels) {
        if (m_managed.count(top)) {
            askTitle(top);
        } else if (const auto clients = m_clientsOf.find(top); clients != m_clientsOf.end()) {
            askState(batch, top);
            if (clients->second.size() > 1) batch.queryTree(top);
        } else {
            batch.queryTree(top);
            askTitle(top);
        }
    }
    sendTitles(batch);

    m_resolved.assign(n, {});
    m_undecided.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const xcb_window_t top = m_topLevels[i];
        Resolution& r = m_resolved[i];
        if (m_managed.count(top)) {
            r.id = top;
            continue;
        }
        const auto clients = m_clientsOf.find(top);
        if (clients == m_clientsOf.end()) {
            const X11Reply<xcb_query_tree_reply_t> tree = batch.takeTree();
            if (!tree) continue;
            m_undecided[i] = ChildrenTopmostFirst(tree);
            if (m_undecided[i].empty()) r.id = top;
            continue;
        }
        resolveFrame(batch, i, clients->second);
    }
    takeTitles(batch);
}

// The replies for a frame holding managed clients: its WM_STATE, and its children when it
// holds several clients.
void X11TopLevelSweep::resolveFrame(X11RequestBatch& batch, std::size_t i,
                                    const std::vector<xcb_window_t>& clients) {
    const X11Reply<xcb_get_property_reply_t> state = batch.takeProperty();
    std::vector<xcb_window_t> children;
    if (clients.size() > 1) children = ChildrenTopmostFirst(batch.takeTree());
    if (!state) return;
    Resolution& r = m_resolved[i];
    if (Exists(state)) {
        r.id = m_topLevels[i];
    } else if (clients.size() == 1) {
        r.id = clients.front();
    } else {
        const auto client = std::find_if(children.begin(), children.end(),
                                         [&](xcb_window_t w) { return m_managed.count(w) != 0; });
        if (client != children.end()) {
            r.id = *client;
        } else {
            // The frame changed under the sweep; it is decided as any other root child.
            m_undecided[i] = std::move(children);
        }
    }
}

// A root child with children and no managed client directly inside is examined itself if it
// carries WM_STATE, else its topmost child carrying WM_STATE. A window manager still framing a
// window has reparented it before it sets WM_STATE or lists it: the root child is then an
// untitled frame with the titled window inside, so the children's titles are asked for too.
void X11TopLevelSweep::resolveUndecided() {
    const std::size_t n = m_topLevels.size();
    X11RequestBatch batch(m_connection);
    for (std::size_t i = 0; i < n; ++i) {
        if (m_undecided[i].empty()) continue;
        askState(batch, m_topLevels[i]);
        for (const xcb_window_t child : m_undecided[i]) {
            askState(batch, child);
            askTitle(child);
        }
    }
    sendTitles(batch);

    for (std::size_t i = 0; i < n; ++i) {
        if (m_undecided[i].empty()) continue;
        Resolution& r = m_resolved[i];
        const X11Reply<xcb_get_property_reply_t> state = batch.takeProperty();
        std::optional<xcb_window_t> client, stateChild;
        for (const xcb_window_t child : m_undecided[i]) {
            // Every reply is taken, even after a match, so the next root child's come next.
            const bool childState = Exists(batch.takeProperty());
            if (!client && m_managed.count(child)) client = child;
            if (!stateChild && childState) stateChild = child;
        }
        if (!state) continue;
        if (Exists(state)) {
            r.id = m_topLevels[i];
        } else if (client || stateChild) {
            r.id = client ? client : stateChild;
        } else {
            r.id = m_topLevels[i];
            r.titleFallbacks = std::move(m_undecided[i]);
        }
    }
    takeTitles(batch);
}

// WM_NAME where _NET_WM_NAME gave no title, and both names of a window decided on only now.
void X11TopLevelSweep::readMissingTitles() {
    for (const Resolution& r : m_resolved) {
        if (!r.id) continue;
        m_titles[*r.id].needed = true;
        for (const xcb_window_t child : r.titleFallbacks) m_titles[child].needed = true;
    }
    X11RequestBatch batch(m_connection);
    std::vector<xcb_window_t> asked;
    for (auto& [window, t] : m_titles) {
        if (!t.needed || t.gone || (t.asked && m_decoder.titledByNetWmName(t.netWmName.get()))) continue;
        if (!t.asked) askNetWmName(batch, window);
        batch.getProperty(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, WmNameUnits);
        asked.push_back(window);
    }
    for (const xcb_window_t window : asked) {
        Title& t = m_titles[window];
        bool failed = false;
        if (!t.asked) {
            t.netWmName = batch.takeProperty(&failed);
            t.gone = t.gone || failed;
        }
        t.wmName = batch.takeProperty(&failed);
        t.gone = t.gone || failed;
    }
}

std::vector<TopLevelWindow> X11TopLevelSweep::titledWindows() {
    std::vector<TopLevelWindow> windows;
    windows.reserve(m_resolved.size());
    for (const Resolution& r : m_resolved) {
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
    return windows;
}

void X11TopLevelSweep::askState(X11RequestBatch& batch, xcb_window_t window) {
    batch.getProperty(window, m_connection.atom(X11Atom::WmState), XCB_GET_PROPERTY_TYPE_ANY, 0);
}

void X11TopLevelSweep::askNetWmName(X11RequestBatch& batch, xcb_window_t window) {
    batch.getProperty(window, m_connection.atom(X11Atom::NetWmName), m_connection.atom(X11Atom::Utf8String),
                      NetWmNameUnits);
}

// Titles are asked for as the windows turn up, _NET_WM_NAME first: most windows carry it, so
// WM_NAME is asked at the end only of those where it gives no title. Each step sends them after
// its other requests and takes them after its other replies.
void X11TopLevelSweep::sendTitles(X11RequestBatch& batch) {
    for (const xcb_window_t window : m_titlesToAsk) askNetWmName(batch, window);
}

void X11TopLevelSweep::takeTitles(X11RequestBatch& batch) {
    for (const xcb_window_t window : m_titlesToAsk) {
        Title& t = m_titles[window];
        t.netWmName = batch.takeProperty(&t.gone);
        t.asked = true;
    }
    m_titlesToAsk.clear();
}

// The title, or nothing when the window went away while the sweep looked at it.
std::optional<std::string> X11TopLevelSweep::titleOf(xcb_window_t window) {
    const Title& t = m_titles[window];
    if (t.gone) return std::nullopt;
    return m_decoder.title(t.netWmName.get(), t.wmName.get());
}

}  // namespace nixer
