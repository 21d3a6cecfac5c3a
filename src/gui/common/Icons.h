#pragma once
// The program's own pictures, drawn with QPainter in one flat style: the
// program's icon, the mode switch, a picture for each tool button and the
// pictures of the two game buttons. Every picture is drawn at the size asked
// for, so it stays sharp at any resolution (the drawings:
// PictureDrawings.cpp); those that start-up shows are stored ready-drawn at
// their sizes (StoredPictures.h). The splash logo: SplashLogo.h. The
// pictures' names: PictureNames.h.
#include "actions/shortcuts/PictureNames.h"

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

} // namespace ozo::icons
