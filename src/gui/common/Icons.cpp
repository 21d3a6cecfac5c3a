// The pictures as pixmaps and icons: the stored picture where start-up has
// one of that size (StoredPictures.h), else the drawing (PictureDrawings.cpp)
// rendered at the size and density asked for; an icon draws each size, look
// and density once and keeps it in Qt's pixmap cache.
#include "gui/common/Icons.h"

#include "gui/common/StoredPictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

namespace ozo::icons {

namespace {

// Produces the disabled look with the application style and palette; with no QApplication (a core
// application only) the pixmap is returned unchanged.
QPixmap disabledLook(const QPixmap& pixmap)
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        return application->style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    return pixmap;
}

class PictureEngine final : public QIconEngine {
public:
    explicit PictureEngine(Picture picture) : m_picture(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The painter's device gives the density; a painter without a device is treated as density
        // 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = qMin(rect.width(), rect.height());
        const QPixmap drawn = scaledPixmap(QSize(side, side), mode, state, ratio);
        // Centres the square in the rectangle; a 40 x 24 rectangle gets a 24-pixel picture
        // starting 8 pixels in.
        painter->drawPixmap(QRect(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side),
                            drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Drawn once for each size, look and density, then kept (a button
    // paints its picture again at every hover and press).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = qMin(size.width(), size.height());
        // Only the disabled mode is kept apart. Normal, active and selected share one pixmap, and
        // the state is not in the key, because the drawing does not change with it.
        const QString key = QStringLiteral("ozo-picture-%1-%2-%3-%4")
                                .arg(static_cast<int>(m_picture))
                                .arg(side)
                                .arg(mode == QIcon::Disabled ? 1 : 0)
                                .arg(scale);
        QPixmap drawn;
        if (QPixmapCache::find(key, &drawn))
            return drawn;
        drawn = icons::pixmap(m_picture, side, scale);
        if (mode == QIcon::Disabled) {
            drawn = disabledLook(drawn);
            // The ratio is set on the disabled result so that it paints at the same logical size
            // as the pixmap it came from.
            drawn.setDevicePixelRatio(scale);
        }
        // The cache may drop the entry later; the next request then draws it again.
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Sizes offered to callers that ask; any other size is drawn on request as well.
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128),
                QSize(256, 256)};
    }

    // The engine's only state is the picture, so a clone needs nothing else.
    QIconEngine* clone() const override { return new PictureEngine(m_picture); }
    QString key() const override { return QStringLiteral("ozo-picture"); }

private:
    Picture m_picture;
};

} // namespace

QPixmap pixmap(Picture picture, int size, qreal devicePixelRatio)
{
    // Stored pictures exist only at density 1; any other density goes to the drawing.
    if (devicePixelRatio == 1.0) {
        QPixmap stored = storedPixmap(picture, size);
        if (!stored.isNull())
            return stored;
    }
    return drawPixmap(picture, size, devicePixelRatio);
}

QPixmap drawPixmap(Picture picture, int size, qreal devicePixelRatio)
{
    // Device pixels are the logical size times the density, rounded and at least 1; 24 at a
    // density of 1.25 gives 30.
    const int device = qMax(1, qRound(size * devicePixelRatio));
    QPixmap drawn(device, device);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        paint(picture, painter, QRectF(0, 0, device, device));
    }
    drawn.setDevicePixelRatio(devicePixelRatio);
    return drawn;
}

QIcon icon(Picture picture)
{
    return QIcon(new PictureEngine(picture));
}

} // namespace ozo::icons
