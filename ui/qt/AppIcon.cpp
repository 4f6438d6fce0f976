#include "AppIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPainter>
#include <QString>
#include <QVersionNumber>
#include <array>
#include <limits>
#include <map>
#include <utility>

namespace nixer {

namespace {

// The sizes the build renders from the icon's SVG source, as nixer-<size>.png, smallest first.
constexpr std::array RenderedSizes = {NIXER_ICON_SIZES};
// A window's small and large icons up to 200 %, in pixels: the largest a title bar or a taskbar shows.
constexpr int LargestWindowIcon = 64;

// One decoded image per rendered size, read on first use and kept for the run.
const QImage& RenderedImage(int size) {
    static std::map<int, QImage> decoded;
    auto found = decoded.find(size);
    if (found == decoded.end()) {
        // The format is known: naming it, and not letting Qt guess, keeps Qt from loading every
        // image plugin to ask each whether it reads the file.
        QImageReader reader(QStringLiteral(":/nixer/icons/nixer-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        found = decoded.emplace(size, reader.read()).first;
    }
    return found->second;
}

// The rendered size drawn for a request in device pixels: the same size, else the smallest larger
// one scaled down, else the largest.
int RenderedSizeFor(int wanted) {
    for (int size : RenderedSizes) {
        if (size >= wanted) return size;
    }
    return RenderedSizes.back();
}

// The icon as a square of `wanted` device pixels.
QPixmap DrawnAt(int wanted) {
    if (wanted <= 0) return {};
    const int rendered = RenderedSizeFor(wanted);
    QPixmap pixmap = QPixmap::fromImage(RenderedImage(rendered));
    if (rendered > wanted)
        pixmap = pixmap.scaled(wanted, wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

// The device pixels a request for `size` at `scale` wants. Before 6.8, Qt passed scaledPixmap the
// size already in device pixels; since then it passes the logical size with the scale. The Qt the
// program runs on decides, not the one it was built with.
int DevicePixelsFor(const QSize& size, qreal scale) {
    static const bool logicalSize = QLibraryInfo::version() >= QVersionNumber(6, 8);
    const int side = qMin(size.width(), size.height());
    return logicalSize ? qRound(side * scale) : side;
}

class AppIconEngine final : public QIconEngine {
public:
    explicit AppIconEngine(int largestOffered) : m_largestOffered(largestOffered) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return DrawnAt(qMin(size.width(), size.height()));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        QPixmap pixmap = DrawnAt(DevicePixelsFor(size, scale));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int wanted = qMin(size.width(), size.height());
        const int side = qMin(wanted, RenderedSizes.back());
        return side > 0 ? QSize(side, side) : QSize();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, DrawnAt(qRound(qMin(rect.width(), rect.height()) * ratio)));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // Qt draws each offered size at the application's density: offered are the sizes drawn
        // there from a rendering of their own, never scaled, up to the largest in pixels; at an
        // odd density where none is, every size that fits.
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        QList<QSize> sharp;
        QList<QSize> fitting;
        for (int size : RenderedSizes) {
            const qreal pixels = size * ratio;
            if (pixels > m_largestOffered) continue;
            fitting.append(QSize(size, size));
            if (pixels == qRound(pixels) && RenderedSizeFor(qRound(pixels)) == qRound(pixels)) {
                sharp.append(QSize(size, size));
            }
        }
        if (!sharp.isEmpty()) return sharp;
        if (fitting.isEmpty()) fitting.append(QSize(RenderedSizes.front(), RenderedSizes.front()));
        return fitting;
    }

    QIconEngine* clone() const override { return new AppIconEngine(m_largestOffered); }
    QString key() const override { return QStringLiteral("NixerAppIcon"); }

private:
    int m_largestOffered;
};

}  // namespace

QIcon AppIcon() {
    return QIcon(new AppIconEngine(std::numeric_limits<int>::max()));
}

QIcon AppWindowIcon() {
    return QIcon(new AppIconEngine(LargestWindowIcon));
}

QPixmap AppIconImage32(qreal devicePixelRatio) {
    QPixmap image = DrawnAt(qRound(32 * devicePixelRatio));
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}  // namespace nixer
