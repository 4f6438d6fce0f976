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

// Nixer's own xcb connection to one display, shared by its window list and key state.
class X11Connection {
public:
    // nullptr, with the reason in `whyNot`, when the display cannot be reached.
    static std::shared_ptr<X11Connection> open(const std::string& displayName, std::string& whyNot);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(X11Atom which) const { return m_atoms[static_cast<std::size_t>(which)]; }
    const std::string& displayName() const { return m_displayName; }

    // True once the server has gone away or the stream broke; every later call finds nothing.
    bool broken() const;
    // Drops the errors of requests that had no reply to carry them; this connection selects no
    // events, so everything queued is such an error.
    void discardQueuedErrors();
    // Marks the point where a batch of requests has been sent and its replies are awaited.
    void noteRoundTrip() { ++m_roundTrips; }
    std::uint64_t roundTrips() const { return m_roundTrips; }

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root, std::string displayName);

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::string m_displayName;
    std::array<xcb_atom_t, static_cast<std::size_t>(X11Atom::Count)> m_atoms{};
    std::uint64_t m_roundTrips = 0;
};

}  // namespace nixer
