#pragma once

#include <QIcon>
#include <QPixmap>

namespace nixer {

// The program icon, a black X over a blue globe, with its 16 and 32 pixel images: the main
// window's and the application's icon.
QIcon AppIcon();

// The icon's 32 x 32 image at its natural size, as the About dialog shows it.
QPixmap AppIconImage32();

}  // namespace nixer
