#pragma once
// The splash window's logo: the ring world over a planet, the program's
// name and what it is for. At the size of the splash at 96 dots per inch it
// is the stored picture (pictures/splash-logo.ppm, made from drawSplashLogo
// by scripts/make-stored-pictures): drawing it, its large text above all,
// would take a sixth of the program's start-up, and even decoding it from a
// compressed file a tenth, so it is kept as plain pixels. Other sizes and
// densities are drawn.
#include <QPixmap>
#include <QSize>

namespace ozo::icons {

// The logo filling the given logical size: the stored one where it is of
// that size (at a density of 1), else drawn.
QPixmap splashLogo(const QSize& size, qreal devicePixelRatio = 1.0);
// The logo drawn, never the stored one.
QPixmap drawSplashLogo(const QSize& size, qreal devicePixelRatio = 1.0);
// Where the stored logo lies among the program's resources.
inline constexpr const char* storedSplashLogo = ":/pictures/splash-logo.ppm";

} // namespace ozo::icons
