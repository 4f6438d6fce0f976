#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "X11Connection.h"
#include "X11Reply.h"

namespace nixer {

// One step of talking to the X server: every request is sent before any reply is awaited, so
// the step costs one round trip however many windows it asks about. The replies are then taken
// in the order the requests went out: xcb keeps replies that come before their turn in a list
// it searches from the start, so taking them out of order costs time in the square of their
// number.
class X11RequestBatch {
public:
    explicit X11RequestBatch(X11Connection& connection);
    // Replies nobody took would otherwise wait in xcb's queue until the connection closes.
    ~X11RequestBatch();
    X11RequestBatch(const X11RequestBatch&) = delete;
    X11RequestBatch& operator=(const X11RequestBatch&) = delete;

    void getProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t units);
    void queryTree(xcb_window_t window);

    // The reply to the next request not yet taken, which must be of that kind; null when the
    // server answered with an error, as it does for a window that has gone, and then `failed`
    // (when given) is set. The first reply taken is the batch's round trip.
    X11Reply<xcb_get_property_reply_t> takeProperty(bool* failed = nullptr);
    X11Reply<xcb_query_tree_reply_t> takeTree(bool* failed = nullptr);

private:
    enum class Kind { Property, Tree };
    struct Request {
        Kind kind;
        unsigned int sequence;
    };

    unsigned int next(Kind kind);

    X11Connection& m_connection;
    std::vector<Request> m_sent;
    std::size_t m_taken = 0;
};

}  // namespace nixer
