#pragma once

#include <QIcon>
#include <QPixmap>

namespace nixer {

// The program icon, a black X over a blue globe, with an image for each size a desktop asks for:
// the main window's and the application's icon.
QIcon AppIcon();

// The icon's 32 x 32 image, as the About dialog shows it, drawn for the screen's density so that
// it stays sharp at 150 % and 200 %.
QPixmap AppIconImage32(qreal devicePixelRatio);

}  // namespace nixer
