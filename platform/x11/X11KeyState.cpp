/*
 * Asks the server for the pointer's state at each query and tests one bit of the returned mask;
 * nothing is cached, so checking both keys costs two round trips.
 */
#include "X11KeyState.h"

#include <cstdint>
#include <cstdlib>

#include "X11Reply.h"

namespace nixer {

X11KeyState::X11KeyState(std::shared_ptr<X11Connection> connection) : m_connection(std::move(connection)) {}

bool X11KeyState::shiftHeld() {
    return (modifiers() & XCB_MOD_MASK_SHIFT) != 0;
}

bool X11KeyState::controlHeld() {
    return (modifiers() & XCB_MOD_MASK_CONTROL) != 0;
}

std::uint16_t X11KeyState::modifiers() {
    if (m_connection->broken()) return 0;
    xcb_connection_t* c = m_connection->get();
    const auto cookie = xcb_query_pointer(c, m_connection->root());
    m_connection->noteRoundTrip();
    xcb_generic_error_t* error = nullptr;
    const X11Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, cookie, &error));
    std::free(error);
    // Without a reply, both keys read as not held.
    return reply ? reply->mask : 0;
}

}  // namespace nixer
