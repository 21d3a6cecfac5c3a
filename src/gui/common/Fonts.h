#pragma once
// The fonts of the windows. Each names the font the windows were designed
// with first and then fonts of similar build that stand in where it is
// missing; on Linux only those of them that are installed are named.
#include <QFont>
#include <QStringList>

namespace ozo::fonts {

// The families of the list that are installed, in its order; the whole list
// when none is. Asked once: fonts installed while the program runs are not
// seen.
QStringList installedFamilies(const QStringList& families);

// "MS Sans Serif" 8.25 point: push buttons, labels and lists.
QFont standard();
// "Halo" 12 point bold ("Exit", "OK"); another bold 12-point font where the
// game's font is not installed.
QFont halo();
// "Arial" at a size, bold or not.
QFont arial(double pointSize, bool bold);
// A fixed-pitch font for pictures that show digits.
QFont fixedPitch(int pixelSize, bool bold);

} // namespace ozo::fonts
