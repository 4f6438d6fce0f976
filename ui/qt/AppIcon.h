#pragma once

#include <QIcon>
#include <QPixmap>

namespace nixer {

// The program icon, a black X over a blue globe, with an image for each size a desktop asks for.
// Each image is read from the build's rendering of that size only when a size is first asked for,
// and once for the whole run.
QIcon AppIcon();

// The icon every window and the taskbar entry carry: only the sizes of a title bar and a taskbar,
// for the window manager gets every offered size at once; a desktop's larger icons (a launcher,
// a switcher) come from the installed icon theme.
QIcon AppWindowIcon();

// The icon's 32 x 32 image, as the About dialog shows it, drawn for the screen's density so that
// it stays sharp at 150 % and 200 %.
QPixmap AppIconImage32(qreal devicePixelRatio);

}  // namespace nixer
