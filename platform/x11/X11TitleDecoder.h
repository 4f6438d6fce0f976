#pragma once

#include <xcb/xcb.h>

#include <string>

#include "X11Connection.h"

typedef struct _XDisplay Display;

namespace nixer {

// Turns a window's name properties into UTF-8: _NET_WM_NAME when set, else WM_NAME by its type.
class X11TitleDecoder {
public:
    explicit X11TitleDecoder(const X11Connection& connection);
    ~X11TitleDecoder();
    X11TitleDecoder(const X11TitleDecoder&) = delete;
    X11TitleDecoder& operator=(const X11TitleDecoder&) = delete;

    // Whether _NET_WM_NAME alone gives the title, so WM_NAME need not be read.
    bool titledByNetWmName(const xcb_get_property_reply_t* netWmName) const;
    // Either reply may be null (no such property, or the window is gone).
    std::string title(const xcb_get_property_reply_t* netWmName, const xcb_get_property_reply_t* wmName);

private:
    std::string decodeCompoundText(const char* bytes, int length);

    const X11Connection& m_connection;
    // Opened on the first COMPOUND_TEXT title: only libX11 knows how to read that encoding.
    Display* m_xlib = nullptr;
    bool m_xlibFailed = false;
};

}  // namespace nixer
