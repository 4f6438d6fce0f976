/*
 * Speaks the manager's side of XSMP on the caller's own thread. NewClient gives libSM a callback
 * table whose data pointer is the manager; the callbacks run inside IceProcessMessages, which pump
 * calls, and record events in m_client and m_saves. The waiting methods pump until those fields
 * show the expected answer or the time is up, so a client is served only while one of them runs.
 * Call waitRegistered before the first save.
 */
#include "XsmpSessionManager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace nixer::test {

namespace {

// Only this machine's clients of the test reach the listeners, so any host may connect.
Bool AcceptAnyHost(char*) {
    return True;
}

// An id the client brings along is dropped and a fresh one issued. The manager learns of the
// client before the first save is requested, whose answer waitRegistered needs.
Status RegisterClient(SmsConn connection, SmPointer manager, char* previousId) {
    std::free(previousId);
    // The reply keeps a copy of the id.
    char* id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    std::free(id);
    static_cast<XsmpSessionManager*>(manager)->registered(connection);
    // Every new client is asked to save once, as XSMP has it.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void InteractRequest(SmsConn connection, SmPointer, int) {
    SmsInteract(connection);
}

// The flag by which a client asks to cancel the shutdown is ignored, so endSession still goes on
// to SmsDie.
void InteractDone(SmsConn, SmPointer, Bool) {}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void Phase2Request(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}

// The success flag is not looked at: a save reported as failed counts as an answer too.
void SaveYourselfDone(SmsConn, SmPointer manager, Bool) {
    static_cast<XsmpSessionManager*>(manager)->saved();
}

// closed() comes first, so that m_client no longer names the connection SmsCleanUp frees. The ICE
// connection below it stays in m_connections until pump or the destructor closes it.
void CloseConnection(SmsConn connection, SmPointer manager, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    static_cast<XsmpSessionManager*>(manager)->closed();
    SmsCleanUp(connection);
}

// The array and each property in it are the callback's to free; nothing is kept, so GetProperties
// returns none.
void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

// libSM takes over only the callbacks whose bit is in the mask, so one added below needs its bit
// as well.
Status NewClient(SmsConn, SmPointer manager, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {RegisterClient, manager};
    callbacks->interact_request = {InteractRequest, manager};
    callbacks->interact_done = {InteractDone, manager};
    callbacks->save_yourself_request = {SaveYourselfRequest, manager};
    callbacks->save_yourself_phase2_request = {Phase2Request, manager};
    callbacks->save_yourself_done = {SaveYourselfDone, manager};
    callbacks->close_connection = {CloseConnection, manager};
    callbacks->set_properties = {SetProperties, manager};
    callbacks->delete_properties = {DeleteProperties, manager};
    callbacks->get_properties = {GetProperties, manager};
    return 1;
}

}  // namespace

XsmpSessionManager::XsmpSessionManager() {
    char error[256] = "";
    if (!SmsInitialize("nixer-tests", "1.0", NewClient, this, AcceptAnyHost, sizeof error, error))
        throw std::runtime_error(std::string("SmsInitialize: ") + error);
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&m_listenCount, &listeners, sizeof error, error))
        throw std::runtime_error(std::string("IceListenForConnections: ") + error);
    // Kept as void** so that the header needs no X11 types; the destructor frees the array.
    m_listeners = reinterpret_cast<void**>(listeners);
    for (int i = 0; i < m_listenCount; ++i) IceSetHostBasedAuthProc(listeners[i], AcceptAnyHost);
    char* ids = IceComposeNetworkIdList(m_listenCount, listeners);
    m_address = ids;
    std::free(ids);
}

XsmpSessionManager::~XsmpSessionManager() {
    // A client still registered holds the session protocol open on its connection, which would
    // keep the connection from closing.
    if (m_client) SmsCleanUp(static_cast<SmsConn>(m_client));
    for (void* connection : m_connections) {
        // Without negotiation the connection closes at once, instead of waiting for a peer that is
        // no longer pumped.
        IceSetShutdownNegotiation(static_cast<IceConn>(connection), False);
        IceCloseConnection(static_cast<IceConn>(connection));
    }
    IceFreeListenObjs(m_listenCount, reinterpret_cast<IceListenObj*>(m_listeners));
}

void XsmpSessionManager::registered(void* client) {
    m_client = client;
}

void XsmpSessionManager::closed() {
    m_client = nullptr;
}

bool XsmpSessionManager::waitRegistered(std::chrono::milliseconds bound) {
    return pumpUntil([&] { return m_client != nullptr && m_saves > 0; }, bound);
}

bool XsmpSessionManager::saveAndWait(bool shutdown, std::chrono::milliseconds bound) {
    if (!m_client) return false;
    // Taken before the request, so that only a later answer ends the wait: with m_saves at 1 after
    // registration, it must reach 2.
    const int before = m_saves;
    SmsSaveYourself(static_cast<SmsConn>(m_client), SmSaveBoth, shutdown ? True : False, SmInteractStyleAny,
                    False);
    return pumpUntil([&] { return m_saves > before; }, bound);
}

bool XsmpSessionManager::saveSession(std::chrono::milliseconds bound) {
    if (!saveAndWait(false, bound)) return false;
    SmsSaveComplete(static_cast<SmsConn>(m_client));
    pump(std::chrono::milliseconds(0));
    return true;
}

bool XsmpSessionManager::endSession(std::chrono::milliseconds bound) {
    if (!saveAndWait(true, bound)) return false;
    SmsDie(static_cast<SmsConn>(m_client));
    // A client answers "die" by closing its connection, which clears m_client through
    // CloseConnection.
    return pumpUntil([&] { return m_client == nullptr; }, bound);
}

// The condition is tested before the clock, so one already met gives true even with a bound of
// zero. An idle wait of 250 ms takes rounds of about 100, 100 and 50 ms; less than a millisecond
// left is cut to 0 and counts as time up.
bool XsmpSessionManager::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pump(std::min(left, std::chrono::milliseconds(100)));
    }
    return true;
}

void XsmpSessionManager::pump(std::chrono::milliseconds wait) {
    auto* listeners = reinterpret_cast<IceListenObj*>(m_listeners);
    std::vector<pollfd> fds;
    // Listeners come first, then connections, and the loop below relies on that order: with 2
    // listeners, fds[3] belongs to m_connections[1].
    for (int i = 0; i < m_listenCount; ++i)
        fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    for (void* connection : m_connections)
        fds.push_back({IceConnectionNumber(static_cast<IceConn>(connection)), POLLIN, 0});
    if (::poll(fds.data(), fds.size(), static_cast<int>(wait.count())) <= 0) return;

    std::vector<void*> gone;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (i < static_cast<std::size_t>(m_listenCount)) {
            IceAcceptStatus status;
            // Appending leaves the earlier indexes valid; the new connection is first polled in
            // the next call.
            if (IceConn accepted = IceAcceptConnection(listeners[i], &status)) m_connections.push_back(accepted);
            continue;
        }
        auto* connection = static_cast<IceConn>(m_connections[i - m_listenCount]);
        if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesSuccess) gone.push_back(connection);
    }
    // Closed only after the loop, since erasing inside it would shift the connections that later
    // entries of fds refer to.
    for (void* connection : gone) {
        IceSetShutdownNegotiation(static_cast<IceConn>(connection), False);
        IceCloseConnection(static_cast<IceConn>(connection));
        m_connections.erase(std::find(m_connections.begin(), m_connections.end(), connection));
    }
}

}  // namespace nixer::test
