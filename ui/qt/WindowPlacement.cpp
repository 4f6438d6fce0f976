/*
 * Measures window frames, finds the screen for a point and centres dialogs by their outer size.
 * CentreOnScreen falls back on FrameMargins of another window while the dialog's own frame is
 * unknown; ScreenNearest works independently of both. Nothing is kept between calls.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace nixer {

QMargins FrameMargins(const QWidget* window) {
    if (!window || !window->isVisible()) return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QScreen* ScreenNearest(QPoint point) {
    if (QScreen* holding = QGuiApplication::screenAt(point)) return holding;
    QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // The distance is 0 between the screen's edges; right() is the last column inside. For an
        // area from 0 to 1919, x = 2000 gives max(-2000, 81, 0) = 81.
        const qint64 dx =
            std::max<qint64>({qint64{area.left()} - point.x(), qint64{point.x()} - area.right(), 0});
        const qint64 dy =
            std::max<qint64>({qint64{area.top()} - point.y(), qint64{point.y()} - area.bottom(), 0});
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

void CentreOnScreen(QWidget* dialog, const QWidget* frameModel) {
    const QWidget* parent = dialog->parentWidget();
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins ownFrame = dialog->windowHandle() ? dialog->windowHandle()->frameMargins() : QMargins();
    const QMargins frame = ownFrame.isNull() ? FrameMargins(frameModel) : ownFrame;
    const QSize outerSize = dialog->size().grownBy(frame);
    const QRect area = screen->geometry();
    // A frame 1200 wide on a screen 1000 wide would start 100 before the left edge; max brings it
    // back to the edge, and the excess runs off the right.
    const int left = std::max(area.left(), area.left() + (area.width() - outerSize.width()) / 2);
    const int top = std::max(area.top(), area.top() + (area.height() - outerSize.height()) / 2);
    // move() places the outer frame, as for the main window.
    dialog->move(left, top);
}

}  // namespace nixer
