// Writes the pictures the program shows at start-up instead of drawing
// them, drawn at their sizes at 96 dots per inch (see
// scripts/make-stored-pictures): the splash window's logo as
// splash-logo.ppm and the buttons' pictures and the program's icon as
// startup-pictures.raw, in the given folder.
//
//   make_stored_pictures <folder>
#include "gui/common/SplashLogo.h"
#include "gui/common/StoredPictures.h"
#include "gui/common/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The splash's imgLogo: 6855 x 3705 twips.
    const QSize size(ozo::Twips::toPixels(6855), ozo::Twips::toPixels(3705));
    if (!ozo::icons::drawSplashLogo(size, 1.0).save(folder.filePath(QStringLiteral("splash-logo.ppm")), "PPM"))
        return 1;
    QFile pictures(folder.filePath(QStringLiteral("startup-pictures.raw")));
    const QByteArray drawn = ozo::icons::drawStoredPictures();
    if (!pictures.open(QIODevice::WriteOnly) || pictures.write(drawn) != drawn.size())
        return 1;
    return 0;
}
