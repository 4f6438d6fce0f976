#include "WindowManager.h"

#include <algorithm>
#include <stdexcept>

#include "Wait.h"
#include "XProbe.h"

namespace nixer::test {

WindowManager::WindowManager(const std::string& display) {
    m_process =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, display, false);
    XProbe probe(display);
    if (!WaitUntil([&] { return probe.windowManagerReady(); })) {
        throw std::runtime_error("openbox did not take over " + display + " within the bound");
    }
    // openbox announces itself before its event loop runs, and a window mapped in between is
    // never managed. Ready means a window of our own got managed; its map request is repeated
    // until then, since one sent too early is lost.
    xcb_connection_t* c = probe.connection();
    const xcb_window_t sentinel = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sentinel, probe.root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const auto managed = [&] {
        const std::vector<xcb_window_t> list = probe.clientList();
        return std::find(list.begin(), list.end(), sentinel) != list.end();
    };
    bool ready = false;
    const auto deadline = std::chrono::steady_clock::now() + DefaultWaitBound;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        xcb_map_window(c, sentinel);
        xcb_flush(c);
        ready = WaitUntil(managed, std::chrono::milliseconds(250));
    }
    probe.destroy(sentinel);
    if (!ready || !WaitUntil([&] { return !managed(); })) {
        throw std::runtime_error("openbox did not start managing windows on " + display +
                                 " within the bound");
    }
}

WindowManager::~WindowManager() {
    kill();
}

void WindowManager::kill() {
    m_process->kill();
}

}  // namespace nixer::test
