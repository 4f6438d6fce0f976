#include "AppIcon.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>

namespace nixer {

namespace {
// The build renders one image per size from the icon's SVG source, named nixer-<size>.png.
const QString IconFolder = QStringLiteral(":/nixer/icons");
}  // namespace

QIcon AppIcon() {
    static const QRegularExpression sizedName(QStringLiteral("^nixer-(\\d+)\\.png$"));
    QIcon icon;
    for (const QString& name : QDir(IconFolder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = sizedName.match(name);
        if (!match.hasMatch()) continue;
        const int size = match.captured(1).toInt();
        icon.addFile(IconFolder + QLatin1Char('/') + name, QSize(size, size));
    }
    return icon;
}

QPixmap AppIconImage32(qreal devicePixelRatio) {
    return AppIcon().pixmap(QSize(32, 32), devicePixelRatio);
}

}  // namespace nixer
