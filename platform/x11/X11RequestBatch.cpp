/*
 * Sends requests at once and records the kind and sequence number of each in m_sent; m_taken then
 * walks that list as the replies are taken. Callers must take replies in the same order and kinds
 * as they asked.
 */
#include "X11RequestBatch.h"

#include <cassert>
#include <cstdlib>

namespace nixer {

X11RequestBatch::X11RequestBatch(X11Connection& connection) : m_connection(connection) {}

X11RequestBatch::~X11RequestBatch() {
    // With three requests sent and one reply taken, this discards the second and third.
    for (; m_taken < m_sent.size(); ++m_taken)
        xcb_discard_reply(m_connection.get(), m_sent[m_taken].sequence);
}

void X11RequestBatch::getProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                  std::uint32_t units) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection.get(), 0, window, property, type, 0, units);
    m_sent.push_back({Kind::Property, cookie.sequence});
}

void X11RequestBatch::queryTree(xcb_window_t window) {
    m_sent.push_back({Kind::Tree, xcb_query_tree(m_connection.get(), window).sequence});
}

unsigned int X11RequestBatch::next(Kind kind) {
    assert(m_taken < m_sent.size() && m_sent[m_taken].kind == kind);
    (void)kind;
    // Counted at the first take only, so a batch with nothing to take adds no round trip.
    if (m_taken == 0) m_connection.noteRoundTrip();
    return m_sent[m_taken++].sequence;
}

X11Reply<xcb_get_property_reply_t> X11RequestBatch::takeProperty(bool* failed) {
    xcb_generic_error_t* error = nullptr;
    X11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection.get(), {next(Kind::Property)}, &error));
    // Written on success too, so a caller reusing one flag must save it between takes.
    if (failed) *failed = error != nullptr;
    std::free(error);
    return reply;
}

X11Reply<xcb_query_tree_reply_t> X11RequestBatch::takeTree(bool* failed) {
    xcb_generic_error_t* error = nullptr;
    X11Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(m_connection.get(), {next(Kind::Tree)}, &error));
    if (failed) *failed = error != nullptr;
    std::free(error);
    return reply;
}

}  // namespace nixer
