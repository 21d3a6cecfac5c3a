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

// The splash window's logo, filling the given logical size.
QPixmap splashLogo(const QSize& size, qreal devicePixelRatio = 1.0);

} // namespace ozo::icons
