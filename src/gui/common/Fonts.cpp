#include "gui/common/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ozo::fonts {

namespace {

// Sans-serif faces that stand in for the designed ones, narrowest build last
// (the windows were laid out for a narrow bitmap font).
const QStringList sansFallbacks = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                   QStringLiteral("Arial"),                QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Nimbus Sans"),          QStringLiteral("DejaVu Sans Condensed"),
                                   QStringLiteral("DejaVu Sans")};

// Where fontconfig holds the fonts (Linux), Qt asks it for the stand-ins of
// every named family that is missing before it takes the next one named
// here: a long search for each of the designed faces, which Linux does not
// have, and the first text of the program waits for it. Naming only the
// installed families gives the same face at once. On Windows the system
// resolves the designed names itself, so they are named as they are.
QStringList namedFamilies(const QStringList& families)
{
#ifdef Q_OS_WIN
    return families;
#else
    return installedFamilies(families);
#endif
}

// The designed face first, then the stand-ins. Each list is made once: the
// windows ask for their fonts again and again.
QStringList sansFamilies(const QString& first)
{
    QStringList families{first};
    for (const QString& family : sansFallbacks)
        if (family != first)
            families << family;
    return namedFamilies(families);
}

QFont withFamilies(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    // Smoothed glyphs even where the system draws text without smoothing
    // (Wine's default): there Qt's plain one-bit glyphs of the stand-ins at
    // the smallest sizes lose their one-pixel strokes, and a capital "I" or
    // a "!" at 8.25 point is not drawn at all.
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return font;
}

} // namespace

QStringList installedFamilies(const QStringList& families)
{
    static const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive))
            found << family;
    return found.isEmpty() ? families : found;
}

QFont standard()
{
    static const QStringList families = sansFamilies(QStringLiteral("MS Sans Serif"));
    QFont font = withFamilies(families);
    font.setPointSizeF(8.25);
    return font;
}

QFont halo()
{
    static const QStringList families = sansFamilies(QStringLiteral("Halo"));
    QFont font = withFamilies(families);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}

QFont arial(double pointSize, bool bold)
{
    static const QStringList families = sansFamilies(QStringLiteral("Arial"));
    QFont font = withFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont fixedPitch(int pixelSize, bool bold)
{
    static const QStringList families = namedFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                                                       QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace ozo::fonts
