#include <QGuiApplication>
#include <cstdlib>

#include "AdapterAttempts.h"
#include "X11Desktop.h"

// Last: Xlib defines names (Status, Bool) that Qt's headers use.
#include <X11/Xlib.h>

namespace nixer {

namespace {

// Where Qt's window is on this X display, the sweep speaks over Qt's connection: one connection a
// run. Qt's Xlib display names it, as Qt may have been given one other than DISPLAY.
// `underQt` tells whether Qt is on X11 at all; where it is not (the console form, Wayland), the
// sweep opens a connection of its own.
std::optional<X11Desktop> ShareQtsConnection(bool& underQt, std::string& whyNot) {
    // The console form's application is no QGuiApplication (qGuiApp would cast it all the same),
    // and asking it for a native interface starts Qt's logging set-up: files looked for, 0.7 MiB
    // more of QtCore touched.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* qtX11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    underQt = qtX11 && qtX11->connection();
    if (!underQt) return std::nullopt;
    Display* xlib = qtX11->display();
    const char* display = std::getenv("DISPLAY");
    const std::string name = xlib ? DisplayString(xlib) : display ? display : "";
    return ShareX11Desktop(qtX11->connection(), xlib ? DefaultScreen(xlib) : 0, name, whyNot);
}

}  // namespace

DesktopAdapters AttemptX11(SessionOffer& offer, std::string& whyNot) {
    bool underQt = false;
    std::optional<X11Desktop> x11 = ShareQtsConnection(underQt, whyNot);
    if (!underQt) x11 = OpenX11Desktop(whyNot);
    offer.x11Display = x11.has_value();
    if (!x11) return {};
    return {std::move(x11->windows), std::move(x11->keys)};
}

}  // namespace nixer
