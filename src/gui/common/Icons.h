#pragma once
// The program's own pictures, drawn with QPainter in one flat style: the
// program's icon, the mode switch, a picture for each tool button, the
// pictures of the two game buttons and the splash logo. Every picture is
// drawn at the size asked for, so it stays sharp at any resolution; those
// that start-up shows are stored ready-drawn at their sizes (see below).
#include "gui/common/PictureNames.h"

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

#include <vector>

class QPainter;
class QRectF;

namespace ozo::icons {

// Every picture, for the tests and for previews.
const std::vector<Picture>& allPictures();

// Paints a picture into the largest square that fits the area, centred.
void paint(Picture picture, QPainter& painter, const QRectF& area);
// The picture as a square pixmap of the given logical size: the stored
// picture where there is one for that size (at a density of 1), else drawn.
QPixmap pixmap(Picture picture, int size, qreal devicePixelRatio = 1.0);
// The picture drawn, never the stored one.
QPixmap drawPixmap(Picture picture, int size, qreal devicePixelRatio = 1.0);
// The picture as an icon that is drawn at whatever size it is shown.
QIcon icon(Picture picture);

// The pictures the Normal Mode window shows at 96 dots per inch, and the
// program's icon at every size the window system takes: stored
// (pictures/startup-pictures.raw, made by make-stored-pictures) so that
// start-up draws none of them, which would take a tenth of it.
struct StoredPicture {
    Picture picture;
    int size;
};
const std::vector<StoredPicture>& storedPictures();
// The stored form: each of storedPictures() in turn, drawn at a density of
// 1, as premultiplied 32-bit ARGB pixels, row after row, little-endian.
QByteArray drawStoredPictures();
// Where the stored pictures lie among the program's resources (kept
// uncompressed, so that they are read in place).
inline constexpr const char* storedPicturesFile = ":/pictures/startup-pictures.raw";

// The splash window's logo, filling the given logical size. At the size of
// the splash at 96 dots per inch it is the stored picture
// (pictures/splash-logo.ppm, made from drawSplashLogo by
// make-stored-pictures): drawing it, its large text above all, would take a
// sixth of the program's start-up, and even decoding it from a compressed
// file a tenth, so it is kept as plain pixels. Other sizes are drawn.
QPixmap splashLogo(const QSize& size, qreal devicePixelRatio = 1.0);
QPixmap drawSplashLogo(const QSize& size, qreal devicePixelRatio = 1.0);
// Where the stored logo lies among the program's resources.
inline constexpr const char* storedSplashLogo = ":/pictures/splash-logo.ppm";

} // namespace ozo::icons
