// The stored pictures: the list of pictures start-up shows, their stored
// form (drawn once by make-stored-pictures) and the reading of it in place
// from the program's resources.
#include "gui/common/StoredPictures.h"

#include <QImage>
#include <QResource>

// The pictures are resources of a static library: the program holds them
// only when something names their initializer (once).
static void linkPictures()
{
    static bool linked = false;
    if (!linked) {
        Q_INIT_RESOURCE(pictures);
        linked = true;
    }
}

namespace ozo::icons {

void linkStoredPictures()
{
    linkPictures();
}

const std::vector<StoredPicture>& storedPictures()
{
    // The sizes are those the Normal Mode window's buttons ask for at 96
    // dots per inch (the tool buttons' 32-pixel pictures, the Play button's
    // and the mode switch's face less their margins), and the sizes an icon
    // offers the window system.
    static const std::vector<StoredPicture> stored = {
        {Picture::Program, 16},    {Picture::Program, 24},   {Picture::Program, 32},   {Picture::Program, 48},
        {Picture::Program, 64},    {Picture::Program, 128},  {Picture::Program, 256},  {Picture::HMT, 32},
        {Picture::SparkEdit, 32},  {Picture::HHT, 32},       {Picture::HMMM, 32},      {Picture::Offsets, 32},
        {Picture::HexEditor, 32},  {Picture::Sentinel, 32},  {Picture::HaloPlay, 53},  {Picture::ModeSwitch, 21},
    };
    return stored;
}

namespace {

qsizetype storedBytes(int size)
{
    return qsizetype(size) * size * 4;
}

} // namespace

QPixmap storedPixmap(Picture picture, int size)
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return {};
    linkStoredPictures();
    static const QResource resource(QString::fromLatin1(storedPicturesFile));
    static const bool usable = [] {
        qsizetype total = 0;
        for (const StoredPicture& stored : storedPictures())
            total += storedBytes(stored.size);
        return resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            && resource.size() == total;
    }();
    if (!usable)
        return {};
    qsizetype offset = 0;
    for (const StoredPicture& stored : storedPictures()) {
        if (stored.picture == picture && stored.size == size) {
            // The pixmap's own format: it keeps to the resource's pixels
            // instead of copying them.
            QImage image(resource.data() + offset, size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
            return QPixmap::fromImage(std::move(image));
        }
        offset += storedBytes(stored.size);
    }
    return {};
}

QByteArray drawStoredPictures()
{
    QByteArray all;
    for (const StoredPicture& stored : storedPictures()) {
        const QImage image = drawPixmap(stored.picture, stored.size).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        for (int row = 0; row < image.height(); ++row) {
            const auto* pixels = reinterpret_cast<const quint32*>(image.constScanLine(row));
            for (int column = 0; column < image.width(); ++column) {
                const quint32 pixel = pixels[column];
                for (int shift = 0; shift < 32; shift += 8)
                    all.append(static_cast<char>((pixel >> shift) & 0xff));
            }
        }
    }
    return all;
}

} // namespace ozo::icons
