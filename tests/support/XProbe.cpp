/*
 * Queries and changes windows on an X server over one xcb connection that the constructor opens
 * and the destructor closes. A query sends its request and waits for the reply at once; a missing
 * reply becomes 0, false or an empty list, so a window that has vanished is an ordinary answer.
 * wrapInFrame, raise and destroy send requests that have no reply and end with a GetInputFocus
 * round trip instead, so the server has processed them before the call returns.
 */
#include "XProbe.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace nixer::test {

namespace {

// xcb allocates replies with malloc, so they go back through free; the default delete would not
// match.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

XProbe::XProbe(const std::string& display) : m_connection(xcb_connect(display.c_str(), nullptr)) {
    // xcb_connect returns an object even on failure. It is disconnected here because the
    // destructor does not run when the constructor throws.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        throw std::runtime_error("cannot connect to " + display);
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XProbe::~XProbe() {
    xcb_disconnect(m_connection);
}

xcb_atom_t XProbe::atom(const std::string& name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool XProbe::windowExists(xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    // A vanished window is answered with an error in place of the reply. The error belongs to the
    // caller, and free accepts the null left on success.
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), &error));
    std::free(error);
    return reply != nullptr;
}

bool XProbe::isViewable(xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), &error));
    std::free(error);
    // Viewable means that the window and its ancestors are all mapped; a mapped window in an
    // unmapped frame fails this.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool XProbe::windowManagerReady() {
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    auto windowOf = [&](xcb_window_t owner) -> xcb_window_t {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, owner, check, XCB_ATOM_WINDOW, 0, 1), &error));
        std::free(error);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
        return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    // A killed manager can leave its property on the root, so the window named there must still
    // exist and name itself. If the root says 7 but window 7 is gone, the second lookup gives 0
    // and the answer is false.
    const xcb_window_t wm = windowOf(m_root);
    return wm != 0 && windowOf(wm) == wm;
}

std::vector<xcb_window_t> XProbe::clientList() {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1u << 20),
        nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* items = static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an id takes four, so 12 bytes are 3 windows.
    return std::vector<xcb_window_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t XProbe::topLevelOf(xcb_window_t window) {
    for (;;) {
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        // Also the end when asked about the root itself: its parent is 0, and a query for window 0
        // fails.
        if (!reply) return 0;
        if (reply->parent == m_root) return window;
        window = reply->parent;
    }
}

std::vector<int> XProbe::outerFrame(xcb_window_t window) {
    const xcb_window_t top = topLevelOf(window);
    if (!top) return {};
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, top), nullptr));
    if (!reply) return {};
    // x and y already mark the border's outer corner, but width and height leave the border out:
    // 200 wide with a border of 2 gives 204.
    const int border = reply->border_width;
    return {reply->x, reply->y, reply->width + 2 * border, reply->height + 2 * border};
}

std::vector<xcb_window_t> XProbe::rootChildren() {
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!reply) return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
}

xcb_window_t XProbe::viewableWindowTitled(const std::string& title) {
    const xcb_atom_t netWmName = atom("_NET_WM_NAME");
    auto titled = [&](xcb_window_t window) {
        for (const xcb_atom_t property : {netWmName, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
            Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr));
            // A property that is not set comes back with format 0 and is passed over. Titles are
            // compared byte for byte.
            if (reply && reply->format == 8 &&
                std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                            xcb_get_property_value_length(reply.get())) == title) {
                return true;
            }
        }
        return false;
    };
    auto children = [&](xcb_window_t window) {
        Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!reply) return std::vector<xcb_window_t>{};
        const xcb_window_t* list = xcb_query_tree_children(reply.get());
        return std::vector<xcb_window_t>(list, list + xcb_query_tree_children_length(reply.get()));
    };
    for (const xcb_window_t top : children(m_root)) {
        if (!isViewable(top)) continue;
        if (titled(top)) return top;
        for (const xcb_window_t inner : children(top)) {
            if (isViewable(inner) && titled(inner)) return inner;
        }
    }
    return 0;
}

xcb_window_t XProbe::wrapInFrame(xcb_window_t window, const std::string& frameTitle) {
    const xcb_window_t frame = xcb_generate_id(m_connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame, m_root, 0, 0, 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    if (!frameTitle.empty()) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, frame, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(frameTitle.size()), frameTitle.data());
    }
    // The frame belongs to this connection, so closing the probe destroys it along with the window
    // inside.
    xcb_reparent_window(m_connection, window, frame, 0, 20);
    xcb_map_window(m_connection, frame);
    // The server handles a connection's requests in order, so this answer proves that those above
    // are done.
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return frame;
}

void XProbe::raise(xcb_window_t window) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    // Where a window manager redirects such requests, the server passes this one on to it, and the
    // round trip does not wait for the manager to act.
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XProbe::destroy(xcb_window_t window) {
    xcb_destroy_window(m_connection, window);
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

}  // namespace nixer::test
