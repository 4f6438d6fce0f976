#include "X11TitleDecoder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace nixer {

namespace {

std::string Bytes(const xcb_get_property_reply_t* reply) {
    return std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

bool HasText(const xcb_get_property_reply_t* reply) {
    return reply && reply->type != XCB_ATOM_NONE && reply->format == 8 &&
           xcb_get_property_value_length(reply) > 0;
}

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

// A dying server must not take Nixer with it: Xlib would otherwise exit the process.
void KeepRunningOnIoError(Display*, void*) {}

}  // namespace

X11TitleDecoder::X11TitleDecoder(const X11Connection& connection) : m_connection(connection) {}

X11TitleDecoder::~X11TitleDecoder() {
    // Closing syncs with the server; with the server gone that would be an I/O error.
    if (m_xlib && !m_connection.broken()) XCloseDisplay(m_xlib);
}

bool X11TitleDecoder::titledByNetWmName(const xcb_get_property_reply_t* netWmName) const {
    return HasText(netWmName) && netWmName->type == m_connection.atom(X11Atom::Utf8String);
}

std::string X11TitleDecoder::title(const xcb_get_property_reply_t* netWmName,
                                   const xcb_get_property_reply_t* wmName) {
    if (titledByNetWmName(netWmName)) return Bytes(netWmName);
    if (!HasText(wmName)) return {};
    if (wmName->type == XCB_ATOM_STRING) return Latin1ToUtf8(Bytes(wmName));
    if (wmName->type == m_connection.atom(X11Atom::CompoundText)) {
        return decodeCompoundText(static_cast<const char*>(xcb_get_property_value(wmName)),
                                  xcb_get_property_value_length(wmName));
    }
    // UTF8_STRING, and anything else a client calls text, is taken as it comes.
    return Bytes(wmName);
}

std::string X11TitleDecoder::decodeCompoundText(const char* bytes, int length) {
    if (!m_xlib && !m_xlibFailed) {
        m_xlib = XOpenDisplay(m_connection.displayName().c_str());
        m_xlibFailed = m_xlib == nullptr;
        if (m_xlib) {
            XSetIOErrorExitHandler(m_xlib, KeepRunningOnIoError, nullptr);
            // Xlib compares the encoding with these atoms; asked once here, they stay in its cache, so
            // decoding later never talks to the server.
            XInternAtom(m_xlib, "UTF8_STRING", False);
            XInternAtom(m_xlib, "COMPOUND_TEXT", False);
        }
    }
    if (!m_xlib) return {};

    XTextProperty property;
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes));
    property.encoding = m_connection.atom(X11Atom::CompoundText);
    property.format = 8;
    property.nitems = static_cast<unsigned long>(length);
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters it could not convert; the rest is still good.
    if (Xutf8TextPropertyToTextList(m_xlib, &property, &list, &count) < Success || !list) return {};
    std::string utf8;
    for (int i = 0; i < count; ++i) {
        // The elements were NUL-separated in the property; keep them so, as the other encodings do.
        if (i) utf8.push_back('\0');
        utf8 += list[i];
    }
    XFreeStringList(list);
    return utf8;
}

}  // namespace nixer
