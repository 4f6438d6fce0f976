#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace nixer {

// The atoms the adapter speaks in, interned once when the connection opens.
enum class X11Atom {
    NetWmName,
    Utf8String,
    CompoundText,
    WmState,
    WmProtocols,
    WmDeleteWindow,
    NetCloseWindow,
    NetSupported,
    NetSupportingWmCheck,
    NetClientList,
    Count
};

// An xcb connection to one display, shared by the window list and key state: Nixer's own, or the
// toolkit's, which it then only borrows.
class X11Connection {
public:
    // nullptr, with the reason in `whyNot`, when the display cannot be reached.
    static std::shared_ptr<X11Connection> open(const std::string& displayName, std::string& whyNot);
    // The same over a connection another part of the process opened and keeps: never closed here,
    // and its event queue is never read, as the events in it are its owner's.
    static std::shared_ptr<X11Connection> borrow(xcb_connection_t* connection, int screenNumber,
                                                 const std::string& displayName, std::string& whyNot);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(X11Atom which) const { return m_atoms[static_cast<std::size_t>(which)]; }
    const std::string& displayName() const { return m_displayName; }

    // True once the server has gone away or the stream broke; every later call finds nothing.
    bool broken() const;
    // Drops the errors of requests that had no reply to carry them; a connection of Nixer's own
    // selects no events, so everything queued is such an error. A borrowed one is left alone:
    // every request made here reads its own error with its reply or check.
    void discardQueuedErrors();
    // Marks the point where a batch of requests has been sent and its replies are awaited.
    void noteRoundTrip() { ++m_roundTrips; }
    std::uint64_t roundTrips() const { return m_roundTrips; }

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root, std::string displayName, bool owned);
    static std::shared_ptr<X11Connection> setUp(xcb_connection_t* connection, int screenNumber,
                                                const std::string& displayName, bool owned,
                                                std::string& whyNot);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::string m_displayName;
    bool m_owned;
    std::array<xcb_atom_t, static_cast<std::size_t>(X11Atom::Count)> m_atoms{};
    std::uint64_t m_roundTrips = 0;
};

}  // namespace nixer
