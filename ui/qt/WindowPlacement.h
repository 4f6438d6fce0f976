#pragma once

#include <QMargins>
#include <QPoint>

class QScreen;
class QWidget;

namespace nixer {

// The window manager's frame around a shown top-level widget; none before it is shown.
QMargins FrameMargins(const QWidget* window);

// The screen that holds `point`, else the one nearest to it, as Windows picks a monitor for a
// place off every screen; null when there is no screen.
QScreen* ScreenNearest(QPoint point);

// Centres a dialog's outer frame on the screen of its parent, never further left or up than the
// screen's top-left corner. Before the window system knows the dialog's own frame, the frame of
// `frameModel` (drawn by the same window manager) stands in for it.
void CentreOnScreen(QWidget* dialog, const QWidget* frameModel);

}  // namespace nixer
