#include "gui/common/Fonts.h"

#include <QStringList>

namespace ozo::fonts {

namespace {

// Sans-serif faces that stand in for the designed ones, narrowest build last
// (the windows were laid out for a narrow bitmap font).
const QStringList sansFallbacks = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                   QStringLiteral("Arial"),                QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Nimbus Sans"),          QStringLiteral("DejaVu Sans Condensed"),
                                   QStringLiteral("DejaVu Sans")};

QFont withFamilies(const QString& first, const QStringList& rest)
{
    QFont font;
    QStringList families{first};
    for (const QString& family : rest)
        if (family != first)
            families << family;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont standard()
{
    QFont font = withFamilies(QStringLiteral("MS Sans Serif"), sansFallbacks);
    font.setPointSizeF(8.25);
    return font;
}

QFont halo()
{
    QFont font = withFamilies(QStringLiteral("Halo"), sansFallbacks);
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}

QFont arial(double pointSize, bool bold)
{
    QFont font = withFamilies(QStringLiteral("Arial"), sansFallbacks);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont fixedPitch(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace ozo::fonts
