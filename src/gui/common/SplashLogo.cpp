// The splash window's logo: drawn at any size, or read in place from the
// stored plain pixels at the splash's size at 96 dots per inch.
#include "gui/common/SplashLogo.h"

#include "gui/common/Fonts.h"
#include "gui/common/StoredPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QResource>

namespace ozo::icons {

namespace {

const QColor white(255, 255, 255);

// A fixed sequence of numbers for the stars of the logo: the same sky every time.
struct StarSequence {
    quint32 state = 20040928u;
    qreal next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<qreal>(1u << 24);
    }
};

} // namespace

QPixmap drawSplashLogo(const QSize& size, qreal devicePixelRatio)
{
    const QSize device = size * devicePixelRatio;
    QPixmap logo(device);
    logo.fill(Qt::black);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = device.width();
    const qreal h = device.height();

    QLinearGradient space(0, 0, 0, h);
    space.setColorAt(0, QColor(9, 18, 42));
    space.setColorAt(1, QColor(26, 58, 118));
    p.fillRect(QRectF(0, 0, w, h), space);

    QRadialGradient glow(QPointF(w * 0.78, h * 0.95), h * 0.9);
    glow.setColorAt(0, QColor(80, 150, 255, 90));
    glow.setColorAt(1, QColor(80, 150, 255, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);

    StarSequence sky;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const QPointF at(sky.next() * w, sky.next() * h * 0.8);
        const qreal radius = (0.4 + sky.next() * 1.1) * h / 250.0;
        const int alpha = 70 + static_cast<int>(sky.next() * 170);
        // The line under the name stays clear.
        if (at.y() > h * 0.57 && at.y() < h * 0.73 && at.x() > w * 0.15 && at.x() < w * 0.85)
            continue;
        p.setBrush(QColor(255, 255, 255, alpha));
        p.drawEllipse(at, radius, radius);
    }

    // A planet rising at the lower left, its rim lit.
    const QPointF planetCentre(w * 0.12, h * 1.55);
    const qreal planetRadius = h * 0.78;
    QRadialGradient planet(QPointF(w * 0.26, h * 0.9), planetRadius * 1.2);
    planet.setColorAt(0, QColor(70, 165, 225));
    planet.setColorAt(0.55, QColor(30, 95, 120));
    planet.setColorAt(1, QColor(12, 40, 60));
    p.setBrush(planet);
    p.drawEllipse(planetCentre, planetRadius, planetRadius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 215, 255, 170), h * 0.012));
    p.drawEllipse(planetCentre, planetRadius, planetRadius);

    // The ring world, a wide tilted band across the sky.
    p.save();
    p.translate(w * 0.5, h * 0.40);
    p.rotate(-4);
    QLinearGradient metal(-w * 0.6, 0, w * 0.6, 0);
    metal.setColorAt(0, QColor(120, 150, 190, 40));
    metal.setColorAt(0.45, QColor(225, 235, 250, 230));
    metal.setColorAt(1, QColor(120, 150, 190, 60));
    p.setPen(QPen(QBrush(metal), h * 0.028));
    p.drawEllipse(QPointF(0, 0), w * 0.58, h * 0.15);
    p.setPen(QPen(QColor(140, 200, 255, 60), h * 0.06));
    p.drawEllipse(QPointF(0, 0), w * 0.58, h * 0.15);
    p.restore();

    // The program's name and what it is for.
    QFont title = fonts::arial(10, true);
    title.setPixelSize(qMax(1, qRound(h * 0.23)));
    title.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(title);
    const QRectF titleBox(0, h * 0.15, w, h * 0.3);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(titleBox.translated(h * 0.008, h * 0.012), Qt::AlignCenter, QStringLiteral("OZODECK"));
    p.setPen(white);
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("OZODECK"));

    QFont subtitle = fonts::arial(10, false);
    subtitle.setPixelSize(qMax(1, qRound(h * 0.062)));
    subtitle.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(subtitle);
    p.setPen(QColor(175, 205, 255));
    p.drawText(QRectF(0, h * 0.60, w, h * 0.1), Qt::AlignCenter,
               QStringLiteral("Map tools for Halo and Halo Custom Edition"));
    p.end();

    logo.setDevicePixelRatio(devicePixelRatio);
    return logo;
}

namespace {

// The pixels of a binary PPM picture ("P6", 8 bits a colour) read in place,
// or a null image where the data is not one of the given size.
QImage ppmPixels(const uchar* data, qsizetype length, const QSize& size)
{
    const QByteArray header = QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
    const QByteArray expected = "P6\n" + header + "\n255\n";
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 3;
    if (length != expected.size() + bytes || QByteArrayView(data, expected.size()) != expected)
        return {};
    return QImage(data + expected.size(), size.width(), size.height(), size.width() * 3, QImage::Format_RGB888);
}

} // namespace

QPixmap splashLogo(const QSize& size, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1.0) {
        linkStoredPictures();
        const QResource stored(QString::fromLatin1(storedSplashLogo));
        if (stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression) {
            const QImage pixels = ppmPixels(stored.data(), stored.size(), size);
            if (!pixels.isNull())
                return QPixmap::fromImage(pixels);
        }
    }
    return drawSplashLogo(size, devicePixelRatio);
}

} // namespace ozo::icons
