#pragma once
// The pictures start-up shows, stored ready-drawn: the pictures the Normal
// Mode window shows at 96 dots per inch, and the program's icon at every
// size the window system takes, are kept as plain pixels among the
// program's resources (pictures/startup-pictures.raw, made by
// scripts/make-stored-pictures) so that start-up draws none of them, which
// would take a tenth of it. icons::pixmap() shows them; a test keeps them
// equal to the drawings.
#include "gui/common/Icons.h"

#include <QByteArray>
#include <QPixmap>

#include <vector>

namespace ozo::icons {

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

// The stored picture of that size, read in place (at a density of 1); a
// null pixmap where there is none of that size, or where the stored
// pictures do not match the list.
QPixmap storedPixmap(Picture picture, int size);

// The stored pictures are resources of a static library: the program holds
// them only when something names their initializer. Names it (once); every
// reader of a stored picture calls it first.
void linkStoredPictures();

} // namespace ozo::icons
