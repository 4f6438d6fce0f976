#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A minimal X session manager speaking XSMP through libSM, for one client at a time: it can save
// the session, after which the session goes on, or end it as a log-out does.
namespace nixer::test {

class XsmpSessionManager {
public:
    XsmpSessionManager();
    ~XsmpSessionManager();
    XsmpSessionManager(const XsmpSessionManager&) = delete;
    XsmpSessionManager& operator=(const XsmpSessionManager&) = delete;

    // The value of SESSION_MANAGER that leads a client here.
    const std::string& address() const { return m_address; }
    // A client has registered and answered the save every new client is asked for.
    bool waitRegistered(std::chrono::milliseconds bound);
    // A checkpoint: "save yourself" without shutdown, answered, then "save complete".
    bool saveSession(std::chrono::milliseconds bound);
    // A log-out: "save yourself" with shutdown, answered, then "die".
    bool endSession(std::chrono::milliseconds bound);

    // Called from libSM's callbacks.
    void registered(void* client);
    void saved() { ++m_saves; }
    void closed();

private:
    bool saveAndWait(bool shutdown, std::chrono::milliseconds bound);
    // Accepts connections and handles messages for up to `wait`.
    void pump(std::chrono::milliseconds wait);
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

    std::string m_address;
    int m_listenCount = 0;
    void** m_listeners = nullptr;
    std::vector<void*> m_connections;
    void* m_client = nullptr;
    int m_saves = 0;
};

}  // namespace nixer::test
