#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace nixer::test {

// The test's own view of the X server, independent of the adapter under test.
class XProbe {
public:
    explicit XProbe(const std::string& display);
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const std::string& name);

    bool windowExists(xcb_window_t window);
    bool isViewable(xcb_window_t window);
    // A window manager is running and announces itself through a live check window.
    bool windowManagerReady();
    std::vector<xcb_window_t> clientList();
    // The root child holding `window` (the window itself when it is one).
    xcb_window_t topLevelOf(xcb_window_t window);
    // The root child holding `window`, on the root and with its border: x, y, width, height.
    // Empty when the window is gone.
    std::vector<int> outerFrame(xcb_window_t window);
    // Root children, bottom to top.
    std::vector<xcb_window_t> rootChildren();
    // A viewable window, a root child or the client inside a frame, whose _NET_WM_NAME or WM_NAME
    // is `title`; 0 when there is none.
    xcb_window_t viewableWindowTitled(const std::string& title);
    // Reparents `window` into a new root child of the probe's, as a window manager starting to
    // frame it does; the frame gets WM_NAME `frameTitle` unless that is empty. The frame's id.
    xcb_window_t wrapInFrame(xcb_window_t window, const std::string& frameTitle);
    void raise(xcb_window_t window);
    void destroy(xcb_window_t window);

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

}  // namespace nixer::test
