/*
 * Starts and stops the processes and connections behind an X11 test. startServer has to come
 * first, because launchClient and openAdapter take the display name from m_server, and waitGone
 * polls through m_probe. The waits look at the server through the probe, not through the adapter
 * being tested.
 */
#include "X11Fixture.h"

#include <algorithm>
#include <future>
#include <thread>

#include "Wait.h"

namespace nixer::test {

void X11Fixture::TearDown() {
    // Users go before what they use: key state and window system, then their shared connection,
    // and the server last. Resetting an empty pointer does nothing, so a test that never opened
    // the adapter ends the same way.
    m_keys.reset();
    m_windows.reset();
    m_connection.reset();
    m_clients.clear();
    m_windowManager.reset();
    m_probe.reset();
    m_server.reset();
}

void X11Fixture::startServer(bool withWindowManager) {
    m_server = std::make_unique<XServer>();
    m_probe = std::make_unique<XProbe>(m_server->display());
    if (withWindowManager) m_windowManager = std::make_unique<WindowManager>(m_server->display());
}

TestClient& X11Fixture::launchClient(const std::vector<std::string>& args, std::size_t unmappedCount) {
    m_clients.push_back(std::make_unique<TestClient>(NIXER_TEST_CLIENT, m_server->display(), args));
    TestClient& client = *m_clients.back();
    if (m_windowManager) {
        // Unmapped windows are never managed; the others are once openbox has framed and shown them.
        const std::size_t expected = client.windows().size() - unmappedCount;
        // With three windows and an unmappedCount of 1, this waits until exactly two are both in
        // the client list and viewable.
        const bool managed = WaitUntil([&] {
            const std::vector<xcb_window_t> list = m_probe->clientList();
            const std::size_t shown =
                std::count_if(client.windows().begin(), client.windows().end(), [&](xcb_window_t w) {
                    return std::find(list.begin(), list.end(), w) != list.end() && m_probe->isViewable(w);
                });
            return shown == expected;
        });
        EXPECT_TRUE(managed) << "openbox did not manage the test windows within the bound";
    }
    return client;
}

void X11Fixture::openAdapter() {
    std::string whyNot;
    m_connection = X11Connection::open(m_server->display(), whyNot);
    ASSERT_TRUE(m_connection) << whyNot;
    m_windows = std::make_unique<X11WindowSystem>(m_connection);
    m_keys = std::make_unique<X11KeyState>(m_connection);
}

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged.
const TopLevelWindow* X11Fixture::find(const std::vector<TopLevelWindow>& windows, WindowId id) const {
    const auto it =
        std::find_if(windows.begin(), windows.end(), [&](const TopLevelWindow& w) { return w.id == id; });
    return it == windows.end() ? nullptr : &*it;
}

bool X11Fixture::waitGone(xcb_window_t window) {
    return WaitUntil([&] { return !m_probe->windowExists(window); });
}

bool X11Fixture::finishesWithin(const std::function<void()>& body, std::chrono::milliseconds bound) {
    std::packaged_task<void()> task(body);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    const bool finished = done.wait_for(bound) == std::future_status::ready;
    // The join below has no bound, so a body still blocked on the server needs the server gone to
    // return.
    if (!finished) m_server->stop();
    worker.join();
    // Rethrows here whatever the body threw on the worker thread.
    done.get();
    return finished;
}

}  // namespace nixer::test
