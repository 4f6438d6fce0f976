#include "AppIcon.h"

#include <QString>

namespace nixer {

namespace {
const QString Icon16 = QStringLiteral(":/nixer/icons/nixer-16.png");
const QString Icon32 = QStringLiteral(":/nixer/icons/nixer-32.png");
}  // namespace

QIcon AppIcon() {
    QIcon icon;
    icon.addFile(Icon16, QSize(16, 16));
    icon.addFile(Icon32, QSize(32, 32));
    return icon;
}

QPixmap AppIconImage32() {
    return QPixmap(Icon32);
}

}  // namespace nixer
