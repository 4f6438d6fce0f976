#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestClient.h"
#include "WindowManager.h"
#include "X11Connection.h"
#include "X11KeyState.h"
#include "X11WindowSystem.h"
#include "XProbe.h"
#include "XServer.h"

namespace nixer::test {

// A private X server per test, openbox when asked, test clients, and the adapter under test on
// a connection of its own.
class X11Fixture : public ::testing::Test {
protected:
    void TearDown() override;

    void startServer(bool withWindowManager);
    // Launches nixer_test_client and, under openbox, waits until all but `unmappedCount` of its
    // windows are managed and shown.
    TestClient& launchClient(const std::vector<std::string>& args, std::size_t unmappedCount = 0);
    void openAdapter();
    // The window with `id` in a fresh listing, or nullptr.
    const TopLevelWindow* find(const std::vector<TopLevelWindow>& windows, WindowId id) const;
    bool waitGone(xcb_window_t window);

    std::unique_ptr<XServer> m_server;
    std::unique_ptr<XProbe> m_probe;
    std::unique_ptr<WindowManager> m_windowManager;
    std::vector<std::unique_ptr<TestClient>> m_clients;
    std::shared_ptr<X11Connection> m_connection;
    std::unique_ptr<X11WindowSystem> m_windows;
    std::unique_ptr<X11KeyState> m_keys;
};

}  // namespace nixer::test
