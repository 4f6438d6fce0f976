// nixer_test_client: makes top-level windows with the titles and manners a test asks for, prints
// "window <id>" for each and then "ready", and destroys a window when it is asked to close.
//
//   nixer_test_client [--ignore-close] SPEC...
//   nixer_test_client [--ignore-close] --generate COUNT MATCH_EVERY [unmapped]
//   nixer_test_client --churn POOL
//
// SPEC is FLAGS:TITLE with FLAGS a comma list of
//   net       _NET_WM_NAME as UTF-8          utf8name  WM_NAME as UTF8_STRING
//   latin1    WM_NAME as STRING (Latin-1)    ct        WM_NAME as COMPOUND_TEXT, encoded by Xlib
//   ctraw     WM_NAME typed COMPOUND_TEXT holding the bytes as given, escapes and all
//   nodelete  no WM_DELETE_WINDOW            unmapped  never mapped
//   big       the title repeated to one megabyte
//   emptynet  _NET_WM_NAME set but empty
// A TITLE of the form NET|OTHER gives WM_NAME the text OTHER.
//
// --churn creates and destroys windows as fast as the server takes them, keeping at most POOL alive,
// and retitles live ones on the way. Window N is titled "Churn N - Microsoft Internet Explorer",
// or "Churn N - Other" for every fourth N; numbers never repeat. Every 64th window stays out of the
// pool until it is asked to close, so a sweep slower than the churn still meets matching windows.
// It prints "ready" at once and, on SIGTERM, "churned COUNT" with COUNT above every number it
// used, then exits.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct WindowSpec {
    std::set<std::string> flags;
    std::string title;
    std::string wmName;
};

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

bool Utf8ToLatin1(const std::string& utf8, std::string& latin1) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            latin1.push_back(static_cast<char>(byte));
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            latin1.push_back(
                static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
        } else {
            return false;
        }
    }
    return true;
}

std::string CompoundText(const std::string& utf8) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty property{};
    std::string bytes;
    if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &property) == Success) {
        bytes.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    XCloseDisplay(display);
    return bytes;
}

volatile sig_atomic_t g_stop = 0;

void Stop(int) {
    g_stop = 1;
}

int Churn(std::size_t pool) {
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGTERM, &action, nullptr);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = Intern(c, "_NET_WM_NAME");
    const xcb_atom_t utf8String = Intern(c, "UTF8_STRING");
    const xcb_atom_t wmProtocols = Intern(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = Intern(c, "WM_DELETE_WINDOW");
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    std::deque<xcb_window_t> live;
    std::set<xcb_window_t> lingering;
    std::uint64_t next = 0;
    auto title = [&](std::uint64_t n) {
        return "Churn " + std::to_string(n) + (n % 4 == 3 ? " - Other" : " - Microsoft Internet Explorer");
    };
    // Alternates between the two properties a sweep reads, so both are read while they change.
    auto setTitle = [&](xcb_window_t window, std::uint64_t n) {
        const std::string text = title(n);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window,
                            n % 2 ? netWmName : xcb_atom_t{XCB_ATOM_WM_NAME},
                            n % 2 ? utf8String : xcb_atom_t{XCB_ATOM_STRING}, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
    };
    while (!g_stop && !xcb_connection_has_error(c)) {
        const xcb_window_t window = xcb_generate_id(c);
        if (window == static_cast<xcb_window_t>(-1)) break;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 40, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const bool lingers = next % 64 == 0;
        // As real clients do, the window takes WM_DELETE_WINDOW before it has a title: the server
        // may serve a sweep between any two of these requests, and a matching window that cannot
        // yet be asked would rightly be reported as such.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmProtocols, XCB_ATOM_ATOM, 32, 1,
                            &wmDeleteWindow);
        setTitle(window, next++);
        xcb_map_window(c, window);
        if (lingers) {
            lingering.insert(window);
        } else {
            live.push_back(window);
        }
        if (live.size() > 2) setTitle(live[live.size() / 2], next++);
        if (live.size() > pool) {
            xcb_destroy_window(c, live.front());
            live.pop_front();
        }
        xcb_flush(c);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message->type == wmProtocols &&
                message->data.data32[0] == wmDeleteWindow) {
                const auto it = std::find(live.begin(), live.end(), message->window);
                if (it != live.end()) {
                    xcb_destroy_window(c, *it);
                    live.erase(it);
                } else if (lingering.erase(message->window)) {
                    xcb_destroy_window(c, message->window);
                }
            }
            std::free(event);
        }
    }
    std::printf("churned %llu\n", static_cast<unsigned long long>(next));
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    bool ignoreClose = false;
    std::vector<WindowSpec> specs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--churn" && i + 1 < argc) {
            return Churn(static_cast<std::size_t>(std::atoi(argv[i + 1])));
        } else if (arg == "--ignore-close") {
            ignoreClose = true;
        } else if (arg == "--generate" && i + 2 < argc) {
            const int count = std::atoi(argv[i + 1]);
            const int matchEvery = std::atoi(argv[i + 2]);
            const bool unmapped = i + 3 < argc && std::string(argv[i + 3]) == "unmapped";
            i += unmapped ? 3 : 2;
            for (int k = 0; k < count; ++k) {
                WindowSpec spec{{"net", "latin1"}, "", ""};
                if (unmapped) spec.flags.insert("unmapped");
                spec.title = (matchEvery > 0 && k % matchEvery == 0 ? "Microsoft Internet Explorer - Page "
                                                                    : "Window ") +
                             std::to_string(k);
                spec.wmName = spec.title;
                specs.push_back(spec);
            }
        } else {
            const auto colon = arg.find(':');
            if (colon == std::string::npos) {
                std::fprintf(stderr, "bad window spec: %s\n", arg.c_str());
                return 2;
            }
            WindowSpec spec;
            std::stringstream flags(arg.substr(0, colon));
            for (std::string flag; std::getline(flags, flag, ',');) spec.flags.insert(flag);
            spec.title = arg.substr(colon + 1);
            if (spec.flags.count("big")) {
                const std::string unit = spec.title;
                while (spec.title.size() < (1u << 20)) spec.title += unit;
            }
            const auto bar = spec.title.find('|');
            spec.wmName = spec.title.substr(bar == std::string::npos ? 0 : bar + 1);
            if (bar != std::string::npos) spec.title.resize(bar);
            specs.push_back(spec);
        }
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = Intern(c, "_NET_WM_NAME");
    const xcb_atom_t utf8String = Intern(c, "UTF8_STRING");
    const xcb_atom_t compoundText = Intern(c, "COMPOUND_TEXT");
    const xcb_atom_t wmProtocols = Intern(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = Intern(c, "WM_DELETE_WINDOW");

    std::set<xcb_window_t> open;
    std::string out;
    for (const WindowSpec& spec : specs) {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 160, 90, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        auto set = [&](xcb_atom_t property, xcb_atom_t type, const std::string& bytes) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                                static_cast<std::uint32_t>(bytes.size()), bytes.data());
        };
        if (spec.flags.count("net")) set(netWmName, utf8String, spec.title);
        if (spec.flags.count("emptynet")) set(netWmName, utf8String, "");
        if (spec.flags.count("utf8name")) set(XCB_ATOM_WM_NAME, utf8String, spec.wmName);
        if (spec.flags.count("latin1")) {
            std::string latin1;
            if (!Utf8ToLatin1(spec.wmName, latin1)) {
                std::fprintf(stderr, "not Latin-1: %s\n", spec.wmName.c_str());
                return 2;
            }
            set(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1);
        }
        if (spec.flags.count("ct")) {
            const std::string bytes = CompoundText(spec.wmName);
            if (bytes.empty()) {
                std::fprintf(stderr, "cannot encode as COMPOUND_TEXT: %s\n", spec.wmName.c_str());
                return 2;
            }
            set(XCB_ATOM_WM_NAME, compoundText, bytes);
        }
        if (spec.flags.count("ctraw")) set(XCB_ATOM_WM_NAME, compoundText, spec.wmName);
        if (!spec.flags.count("nodelete")) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmProtocols, XCB_ATOM_ATOM, 32, 1,
                                &wmDeleteWindow);
        }
        if (!spec.flags.count("unmapped")) xcb_map_window(c, window);
        open.insert(window);
        out += "window " + std::to_string(window) + "\n";
    }
    // Once this answers, the server has every window above.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::fputs(out.c_str(), stdout);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == wmProtocols && message->data.data32[0] == wmDeleteWindow) {
                std::printf("delete %u\n", message->window);
                std::fflush(stdout);
                if (!ignoreClose && open.erase(message->window)) {
                    xcb_destroy_window(c, message->window);
                    xcb_flush(c);
                }
            }
        }
        std::free(event);
        if (open.empty()) break;
    }
    xcb_disconnect(c);
    return 0;
}
