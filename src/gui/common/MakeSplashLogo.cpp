// Writes the splash window's logo, drawn at the splash's size at 96 dots per
// inch, as a PNG file (see make-splash-logo):
//
//   make_splash_logo <file>
#include "gui/common/Icons.h"
#include "gui/common/Twips.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    // The splash's imgLogo: 6855 x 3705 twips.
    const QSize size(ozo::Twips::toPixels(6855), ozo::Twips::toPixels(3705));
    return ozo::icons::drawSplashLogo(size, 1.0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
