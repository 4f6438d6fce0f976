/*
 * Wraps an xcb connection, either opened here or borrowed from a caller, together with its
 * screen's root window and the atoms the program needs. Both ways in check the connection first
 * and then share setUp, which yields a finished object or null with the reason in whyNot. The
 * ownership flag given there decides later whether the destructor disconnects and whether queued
 * events may be thrown away.
 */
#include "X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "X11Reply.h"

namespace nixer {

namespace {

// A name's position is also its atom's index in m_atoms, so the order here must match X11Atom.
constexpr std::array<std::string_view, static_cast<std::size_t>(X11Atom::Count)> AtomNames = {
    "_NET_WM_NAME",      "UTF8_STRING",    "COMPOUND_TEXT",
    "WM_STATE",          "WM_PROTOCOLS",   "WM_DELETE_WINDOW",
    "_NET_CLOSE_WINDOW", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK",
    "_NET_CLIENT_LIST",
};

}  // namespace

std::shared_ptr<X11Connection> X11Connection::open(const std::string& displayName, std::string& whyNot) {
    if (displayName.empty()) {
        whyNot = "DISPLAY is not set";
        return nullptr;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName.c_str(), &screenNumber);
    // xcb_connect returns an object even on failure, never null, and that object still has to be
    // released with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        whyNot = "cannot connect to X display \"" + displayName + "\"";
        return nullptr;
    }
    return setUp(connection, screenNumber, displayName, true, whyNot);
}

std::shared_ptr<X11Connection> X11Connection::borrow(xcb_connection_t* connection, int screenNumber,
                                                     const std::string& displayName, std::string& whyNot) {
    // A refused connection is left untouched, as it still belongs to the caller.
    if (!connection || xcb_connection_has_error(connection)) {
        whyNot = "the connection to X display \"" + displayName + "\" is broken";
        return nullptr;
    }
    return setUp(connection, screenNumber, displayName, false, whyNot);
}

std::shared_ptr<X11Connection> X11Connection::setUp(xcb_connection_t* connection, int screenNumber,
                                                    const std::string& displayName, bool owned,
                                                    std::string& whyNot) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // With two screens, number 1 steps once and leaves one remaining; number 2 steps past the
    // last, leaves none and is refused below.
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        if (owned) xcb_disconnect(connection);
        whyNot = "X display \"" + displayName + "\" has no such screen";
        return nullptr;
    }
    // From here the object answers for the connection, so later failures just return and let the
    // destructor disconnect if it is owned.
    std::shared_ptr<X11Connection> result(
        new X11Connection(connection, screens.data->root, displayName, owned));

    std::array<xcb_intern_atom_cookie_t, AtomNames.size()> cookies{};
    // All requests go out before the first reply is awaited, so the ten names cost one round trip
    // instead of ten. The 0 asks the server to create an atom that does not exist yet.
    for (std::size_t i = 0; i < AtomNames.size(); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(AtomNames[i].size()),
                                     AtomNames[i].data());
    }
    result->noteRoundTrip();
    bool answered = true;
    for (std::size_t i = 0; i < AtomNames.size(); ++i) {
        // Each reply is collected, failed or not, so that no error is left in the event queue.
        xcb_generic_error_t* error = nullptr;
        X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], &error));
        std::free(error);
        if (!reply) {
            answered = false;
            continue;
        }
        result->m_atoms[i] = reply->atom;
    }
    if (!answered) {
        whyNot = "X display \"" + displayName + "\" stopped answering";
        return nullptr;
    }
    return result;
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root, std::string displayName,
                             bool owned)
    : m_connection(connection), m_root(root), m_displayName(std::move(displayName)), m_owned(owned) {}

X11Connection::~X11Connection() {
    if (m_owned) xcb_disconnect(m_connection);
}

bool X11Connection::broken() const {
    return xcb_connection_has_error(m_connection) != 0;
}

void X11Connection::discardQueuedErrors() {
    // Events on a borrowed connection are its owner's to read, and draining them here would lose
    // them. On an owned one everything queued is freed, ordinary events as well as errors.
    if (!m_owned) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) std::free(event);
}

}  // namespace nixer
