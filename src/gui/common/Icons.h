#pragma once
// The program's own pictures, drawn with QPainter in one flat style: the
// program's icon, the mode switch, a picture for each tool button, the
// pictures of the two game buttons and the splash logo. Every picture is
// drawn afresh at the size asked for, so it stays sharp at any resolution.
#include <QIcon>
#include <QPixmap>

#include <vector>

class QPainter;
class QRectF;

namespace ozo::icons {

enum class Picture {
    Program,
    ModeSwitch,
    HMT,
    SparkEdit,
    HHT,
    HMMM,
    Offsets,
    HexEditor,
    Sentinel,
    Sapien,
    Guerilla,
    Max3D,
    Toolrunner,
    TerraEdit,
    CESpy,
    HaloPlay,
    HaloCEPlay,
};

// Every picture, for the tests and for previews.
const std::vector<Picture>& allPictures();

// Paints a picture into the largest square that fits the area, centred.
void paint(Picture picture, QPainter& painter, const QRectF& area);
// The picture as a square pixmap of the given logical size.
QPixmap pixmap(Picture picture, int size, qreal devicePixelRatio = 1.0);
// The picture as an icon that is drawn at whatever size it is shown.
QIcon icon(Picture picture);

// The splash window's logo, filling the given logical size. At the size of
// the splash at 96 dots per inch it is the stored picture
// (pictures/splash-logo.png, made from drawSplashLogo by make-splash-logo):
// drawing it, its large text above all, would take a sixth of the program's
// start-up. Other sizes are drawn.
QPixmap splashLogo(const QSize& size, qreal devicePixelRatio = 1.0);
QPixmap drawSplashLogo(const QSize& size, qreal devicePixelRatio = 1.0);
// Where the stored logo lies among the program's resources.
inline constexpr const char* storedSplashLogo = ":/pictures/splash-logo.png";

} // namespace ozo::icons
