#include "X11WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "Catalogue.h"
#include "ConstDef.h"
#include "X11Reply.h"
#include "X11RequestBatch.h"
#include "X11TopLevelSweep.h"

namespace nixer {

namespace {

constexpr std::uint32_t ListUnits = 1u << 20;
constexpr std::string_view LostConnection = "the connection to the X server broke";
constexpr std::string_view NoCloseRequest =
    "no window manager closes it, and it does not take WM_DELETE_WINDOW";

}  // namespace

X11WindowSystem::X11WindowSystem(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_decoder(*m_connection) {}

std::optional<std::vector<TopLevelWindow>> X11WindowSystem::topLevelWindows() {
    m_connection->discardQueuedErrors();
    if (m_connection->broken()) return std::nullopt;
    X11TopLevelSweep sweep(*m_connection, m_decoder);
    std::vector<TopLevelWindow> windows = sweep.run();
    m_connection->discardQueuedErrors();
    // A connection that broke during the listing leaves its replies missing, not the windows.
    if (m_connection->broken()) return std::nullopt;
    // Said once while the list stays too long, not at every sweep.
    if (sweep.clientListCut() && !m_saidListCut) {
        std::fprintf(stderr, "%s%u\n", TrString(ConstDef::X11ClientListCut).c_str(),
                     X11TopLevelSweep::ClientListLimit);
    }
    m_saidListCut = sweep.clientListCut();
    return windows;
}

void X11WindowSystem::postClose(WindowId window) {
    m_pendingCloses.push_back(static_cast<xcb_window_t>(window));
}

CloseReport X11WindowSystem::flush() {
    std::vector<xcb_window_t> pending;
    pending.swap(m_pendingCloses);
    xcb_connection_t* c = m_connection->get();
    CloseReport report;
    const auto allFailed = [&] {
        report.asked.clear();
        report.failed.clear();
        for (const xcb_window_t window : pending)
            report.failed.push_back({window, std::string(LostConnection)});
        return report;
    };
    if (pending.empty()) {
        xcb_flush(c);
        return report;
    }
    if (m_connection->broken()) return allFailed();
    const xcb_window_t root = m_connection->root();

    // Whether a window manager runs that closes windows for others, which windows it manages,
    // and which windows take WM_DELETE_WINDOW themselves.
    X11RequestBatch batch(*m_connection);
    batch.getProperty(root, m_connection->atom(X11Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 1);
    batch.getProperty(root, m_connection->atom(X11Atom::NetSupported), XCB_ATOM_ATOM, ListUnits);
    batch.getProperty(root, m_connection->atom(X11Atom::NetClientList), XCB_ATOM_WINDOW,
                      X11TopLevelSweep::ClientListLimit);
    for (const xcb_window_t window : pending) {
        batch.getProperty(window, m_connection->atom(X11Atom::WmProtocols), XCB_ATOM_ATOM, ListUnits);
    }
    const std::vector<std::uint32_t> check = PropertyItems32(batch.takeProperty());
    const std::vector<std::uint32_t> supported = PropertyItems32(batch.takeProperty());
    const std::vector<std::uint32_t> clientList = PropertyItems32(batch.takeProperty());
    std::vector<bool> takesDelete;
    std::vector<bool> gone;
    takesDelete.reserve(pending.size());
    gone.reserve(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        bool failed = false;
        const std::vector<std::uint32_t> protocols = PropertyItems32(batch.takeProperty(&failed));
        // The server answers a window that has gone with an error.
        gone.push_back(failed);
        takesDelete.push_back(std::find(protocols.begin(), protocols.end(),
                                        m_connection->atom(X11Atom::WmDeleteWindow)) != protocols.end());
    }

    // A window manager that has quit leaves its properties on the root; its check window then
    // no longer exists or no longer points at itself.
    bool wmCloses = false;
    if (!check.empty() && std::find(supported.begin(), supported.end(),
                                    m_connection->atom(X11Atom::NetCloseWindow)) != supported.end()) {
        X11RequestBatch self(*m_connection);
        self.getProperty(check[0], m_connection->atom(X11Atom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 1);
        const std::vector<std::uint32_t> pointsAt = PropertyItems32(self.takeProperty());
        wmCloses = !pointsAt.empty() && pointsAt[0] == check[0];
    }
    // Replies lost to a broken connection would read as windows gone; none of them was asked.
    if (m_connection->broken()) return allFailed();
    const std::unordered_set<xcb_window_t> managed(clientList.begin(), clientList.end());

    // Checked requests, so that the server's verdict on each can be read: one round trip for all.
    std::vector<std::pair<xcb_window_t, xcb_void_cookie_t>> sent;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = pending[i];
        if (wmCloses && managed.count(pending[i])) {
            // What a title bar's close button does: the window manager then applies its own rules.
            message.type = m_connection->atom(X11Atom::NetCloseWindow);
            message.data.data32[0] = XCB_CURRENT_TIME;
            message.data.data32[1] = 2;  // source indication: a direct user action
            sent.emplace_back(pending[i], xcb_send_event_checked(c, 0, root,
                                                                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                                                 reinterpret_cast<const char*>(&message)));
        } else if (takesDelete[i]) {
            message.type = m_connection->atom(X11Atom::WmProtocols);
            message.data.data32[0] = m_connection->atom(X11Atom::WmDeleteWindow);
            message.data.data32[1] = XCB_CURRENT_TIME;
            sent.emplace_back(pending[i], xcb_send_event_checked(c, 0, pending[i], XCB_EVENT_MASK_NO_EVENT,
                                                                 reinterpret_cast<const char*>(&message)));
        } else if (!gone[i]) {
            // The window offers no polite way to close, and Nixer never forces one.
            report.failed.push_back({pending[i], std::string(NoCloseRequest)});
        }
    }
    for (const auto& [window, cookie] : sent) {
        xcb_generic_error_t* error = xcb_request_check(c, cookie);
        if (m_connection->broken()) return allFailed();
        if (!error) {
            report.asked.push_back(window);
            continue;
        }
        const std::uint8_t code = error->error_code;
        std::free(error);
        // A window destroyed since the listing needed no request.
        if (code == XCB_WINDOW) continue;
        report.failed.push_back(
            {window, "the X server refused the request (error " + std::to_string(code) + ")"});
    }
    m_connection->discardQueuedErrors();
    return report;
}

}  // namespace nixer
