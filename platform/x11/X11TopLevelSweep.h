#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "WindowSystem.h"
#include "X11Connection.h"
#include "X11Reply.h"
#include "X11TitleDecoder.h"

namespace nixer {

class X11RequestBatch;

// One listing of the top-level windows with their titles, in steps of one request batch each:
// the root's children and the managed clients; the frames those clients sit in; what each root
// child stands for; what the root children still undecided stand for; and WM_NAME where
// _NET_WM_NAME gave no title. A step with nothing to ask costs no round trip.
class X11TopLevelSweep {
public:
    // The most windows read from the window manager's client list. Any X client may set that list
    // on the root, and each window in it costs requests; no desktop manages this many.
    static constexpr std::uint32_t ClientListLimit = 16384;

    X11TopLevelSweep(X11Connection& connection, X11TitleDecoder& decoder);
    X11TopLevelSweep(const X11TopLevelSweep&) = delete;
    X11TopLevelSweep& operator=(const X11TopLevelSweep&) = delete;

    // Topmost first; a window that went away during the sweep is left out.
    std::vector<TopLevelWindow> run();
    // Whether the client list held more windows than ClientListLimit, of which the rest were left out.
    bool clientListCut() const { return m_clientListCut; }

private:
    struct Title {
        X11Reply<xcb_get_property_reply_t> netWmName;
        X11Reply<xcb_get_property_reply_t> wmName;
        bool gone = false;
        bool asked = false;  // _NET_WM_NAME has been asked for
        bool needed = false;
    };

    // Which window a root child stands for; nothing when it is skipped.
    struct Resolution {
        std::optional<xcb_window_t> id;
        // Topmost first: the children whose title stands in when the root child has none.
        std::vector<xcb_window_t> titleFallbacks;
    };

    void listRootChildren();
    void findFrames();
    void resolveRootChildren();
    void resolveFrame(X11RequestBatch& batch, std::size_t i, const std::vector<xcb_window_t>& clients);
    void resolveUndecided();
    void readMissingTitles();
    std::vector<TopLevelWindow> titledWindows();

    void askState(X11RequestBatch& batch, xcb_window_t window);
    void askNetWmName(X11RequestBatch& batch, xcb_window_t window);
    void askTitle(xcb_window_t window) { m_titlesToAsk.push_back(window); }
    void sendTitles(X11RequestBatch& batch);
    void takeTitles(X11RequestBatch& batch);
    std::optional<std::string> titleOf(xcb_window_t window);

    X11Connection& m_connection;
    X11TitleDecoder& m_decoder;
    // The root's children, topmost first, and what each stands for.
    std::vector<xcb_window_t> m_topLevels;
    std::unordered_set<xcb_window_t> m_rootChildren;
    std::vector<Resolution> m_resolved;
    // Topmost first, for the root children still to decide.
    std::vector<std::vector<xcb_window_t>> m_undecided;
    // The windows a window manager says it manages, and the frames they sit in.
    std::unordered_set<xcb_window_t> m_managed;
    std::unordered_map<xcb_window_t, std::vector<xcb_window_t>> m_clientsOf;
    std::unordered_map<xcb_window_t, Title> m_titles;
    // Whose _NET_WM_NAME the current step asks for, after its other requests.
    std::vector<xcb_window_t> m_titlesToAsk;
    bool m_clientListCut = false;
};

}  // namespace nixer
