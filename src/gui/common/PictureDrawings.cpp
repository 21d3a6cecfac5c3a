// The vector drawings of the program's pictures: each is drawn with QPainter
// on a grid of 64 x 64 units in one flat style (a rounded, shaded tile and a
// white sign on it), so that it stays sharp at any size. paint() scales the
// grid to the area asked for; nothing here keeps or reads pixels.
#include "gui/common/Icons.h"

#include "gui/common/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ozo::icons {

namespace {

// Every picture is drawn on a grid of 64 x 64 units.
constexpr qreal grid = 64.0;

// The colour of every sign drawn on a tile.
const QColor white(255, 255, 255);

// The rounded, gently shaded square behind a tool picture.
void tile(QPainter& p, const QColor& base)
{
    // The shade runs over the tile's height, from 2 to 62: 18% lighter at the top and 12% darker
    // at the bottom.
    QLinearGradient shade(0, 2, 0, 62);
    shade.setColorAt(0, base.lighter(118));
    shade.setColorAt(1, base.darker(112));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // The tile leaves 2 units free on each side of the 64-unit grid and has 12-unit corners.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // A thin lighter rim along the top edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.2));
    // Insetting by 0.6, half the 1.2-unit pen, puts the stroke's outer edge on the tile's edge.
    p.drawRoundedRect(QRectF(2.6, 2.6, 58.8, 58.8), 11.5, 11.5);
}

void fill(QPainter& p, const QPainterPath& path, const QColor& color)
{
    // Without a pen the shape's edge is exactly its path.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

QPen roundPen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawWrench(QPainter& p)
{
    const QColor base(47, 111, 208);
    tile(p, base);
    QPainterPath handle;
    // The wrench is built around the origin. The handle runs down to y 26; the head is a circle
    // centred 12 up; a slot from y -27 to -13 is cut from its top; a hole sits near the handle's
    // end.
    handle.addRoundedRect(QRectF(-5, -4, 10, 30), 5, 5);
    QPainterPath head;
    head.addEllipse(QPointF(0, -12), 12.5, 12.5);
    QPainterPath jaw;
    jaw.addRect(QRectF(-4.5, -27, 9, 14));
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 20), 2.4, 2.4);
    QPainterPath wrench = handle.united(head).subtracted(jaw).subtracted(hole);
    QTransform placing;
    placing.translate(32, 33);
    // Qt's positive rotation turns clockwise on screen, so the head ends up at the upper right and
    // the handle at the lower left.
    placing.rotate(45);
    fill(p, placing.map(wrench), white);
}

void drawBolt(QPainter& p)
{
    tile(p, QColor(232, 134, 42));
    const QPointF bolt[] = {{37, 7}, {16, 36}, {30, 36}, {26, 57}, {48, 26}, {34, 26}, {41, 7}};
    // The thin round-joined outline slightly softens the bolt's sharp points.
    p.setPen(roundPen(white, 1.5));
    p.setBrush(white);
    p.drawPolygon(bolt, 7);
}

void drawCrosshair(QPainter& p)
{
    tile(p, QColor(46, 158, 91));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(white, 4.5));
    p.drawEllipse(QPointF(32, 32), 15, 15);
    // Each tick runs from 22 to 10 units from the centre, so it crosses the 15-unit ring.
    p.drawLine(QPointF(32, 10), QPointF(32, 22));
    p.drawLine(QPointF(32, 42), QPointF(32, 54));
    p.drawLine(QPointF(10, 32), QPointF(22, 32));
    p.drawLine(QPointF(42, 32), QPointF(54, 32));
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawEllipse(QPointF(32, 32), 3.5, 3.5);
}

void drawThought(QPainter& p)
{
    const QColor base(123, 79, 201);
    tile(p, base);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRoundedRect(QRectF(10, 12, 44, 28), 13, 13);
    p.drawEllipse(QPointF(20, 46), 4.6, 4.6);
    p.drawEllipse(QPointF(13, 54), 2.8, 2.8);
    // Dots painted in the tile colour read as holes in the white bubble.
    p.setBrush(base);
    for (qreal x : {22.0, 32.0, 42.0})
        p.drawEllipse(QPointF(x, 26), 3.3, 3.3);
}

void drawTable(QPainter& p)
{
    const QColor base(31, 138, 148);
    tile(p, base);
    const QRectF table(12, 13, 40, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRoundedRect(table, 4, 4);
    QPainterPath header;
    header.addRoundedRect(table, 4, 4);
    // Intersecting the rounded table with a 10-unit band keeps only the rounded top corners for
    // the header.
    header = header.intersected([&] {
        QPainterPath band;
        band.addRect(QRectF(table.left(), table.top(), table.width(), 10));
        return band;
    }());
    fill(p, header, base.lighter(160));
    p.setPen(QPen(base, 1.8));
    for (qreal y : {23.0, 32.5, 42.0})
        p.drawLine(QPointF(table.left() + 1, y), QPointF(table.right() - 1, y));
    // One column line at x 27 splits the table into a narrow and a wide column.
    p.drawLine(QPointF(27, table.top() + 1), QPointF(27, table.bottom() - 1));
}

void drawHexDigits(QPainter& p)
{
    tile(p, QColor(74, 90, 112));
    p.setPen(white);
    // The font's pixel size is in grid units, so the text scales with the picture.
    p.setFont(fonts::fixedPitch(19, true));
    p.drawText(QRectF(6, 9, 52, 23), Qt::AlignCenter, QStringLiteral("0F"));
    p.setPen(QColor(255, 255, 255, 190));
    // The second line is drawn slightly transparent to set it below the first.
    p.drawText(QRectF(6, 32, 52, 23), Qt::AlignCenter, QStringLiteral("A7"));
}

void drawShield(QPainter& p)
{
    const QColor base(52, 73, 94);
    tile(p, base);
    QPainterPath shield;
    shield.moveTo(32, 8);
    shield.lineTo(50, 14);
    shield.lineTo(50, 30);
    shield.cubicTo(50, 43, 41, 51, 32, 57);
    shield.cubicTo(23, 51, 14, 43, 14, 30);
    shield.lineTo(14, 14);
    shield.closeSubpath();
    fill(p, shield, white);
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    // A tile-coloured disc with a blue centre is painted over the white shield.
    p.drawEllipse(QPointF(32, 30), 8, 8);
    p.setBrush(QColor(94, 190, 255));
    p.drawEllipse(QPointF(32, 30), 3.6, 3.6);
}

void drawEye(QPainter& p)
{
    const QColor base(60, 141, 64);
    tile(p, base);
    QPainterPath eye;
    eye.moveTo(8, 32);
    // With control points at y 8 and 56, each curve's middle reaches y 20 and 44 (a quarter of 32,
    // half the control, a quarter of 32).
    eye.quadTo(32, 8, 56, 32);
    eye.quadTo(32, 56, 8, 32);
    fill(p, eye, white);
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(QPointF(32, 32), 9.5, 9.5);
    p.setBrush(base.darker(170));
    p.drawEllipse(QPointF(32, 32), 4.2, 4.2);
    p.setBrush(white);
    // The small highlight sits up and to the right of the pupil.
    p.drawEllipse(QPointF(35.5, 28.5), 2, 2);
}

void drawDocument(QPainter& p)
{
    const QColor base(141, 110, 60);
    tile(p, base);
    QPainterPath page;
    page.moveTo(17, 9);
    page.lineTo(39, 9);
    page.lineTo(48, 18);
    page.lineTo(48, 55);
    page.lineTo(17, 55);
    page.closeSubpath();
    fill(p, page, white);
    // The folded corner fills the triangle cut off the page's top right.
    const QPointF fold[] = {{39, 9}, {39, 18}, {48, 18}};
    p.setBrush(base.lighter(160));
    p.drawPolygon(fold, 3);
    p.setPen(roundPen(base, 2.4));
    p.drawLine(QPointF(23, 27), QPointF(42, 27));
    p.drawLine(QPointF(23, 34), QPointF(42, 34));
    p.drawLine(QPointF(23, 41), QPointF(42, 41));
    p.drawLine(QPointF(23, 48), QPointF(35, 48));
}

void drawCube(QPainter& p)
{
    const QColor base(30, 136, 168);
    tile(p, base);
    // The three faces share the vertex (32, 33); their whites at three opacities shade the cube.
    const QPointF top[] = {{32, 12}, {50, 22.5}, {32, 33}, {14, 22.5}};
    const QPointF left[] = {{14, 22.5}, {32, 33}, {32, 54}, {14, 43.5}};
    const QPointF right[] = {{32, 33}, {50, 22.5}, {50, 43.5}, {32, 54}};
    p.setPen(roundPen(base.darker(115), 1.4));
    p.setBrush(white);
    p.drawPolygon(top, 4);
    p.setBrush(QColor(255, 255, 255, 205));
    p.drawPolygon(left, 4);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawPolygon(right, 4);
}

void drawGear(QPainter& p)
{
    const QColor base(93, 109, 126);
    tile(p, base);
    QPainterPath gear;
    gear.addEllipse(QPointF(0, 0), 16, 16);
    // Eight teeth, one every 45 degrees, are joined onto a 16-unit disc.
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-4.5, -23, 9, 12), 1.5, 1.5);
        QTransform turn;
        turn.rotate(i * 45.0);
        gear = gear.united(turn.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 7, 7);
    gear = gear.subtracted(hole);
    QTransform placing;
    placing.translate(32, 32);
    // The 22.5-degree turn moves the teeth off the vertical and horizontal.
    placing.rotate(22.5);
    fill(p, placing.map(gear), white);
    // A small "run" arrow in the hub.
    const QPointF run[] = {{30, 28.5}, {36, 32}, {30, 35.5}};
    p.setBrush(white);
    p.drawPolygon(run, 3);
}

void drawMountains(QPainter& p)
{
    tile(p, QColor(107, 142, 35));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    const QPointF back[] = {{28, 50}, {42, 26}, {56, 50}};
    // The translucent back peak is drawn first so the front peak covers it.
    p.drawPolygon(back, 3);
    p.setBrush(white);
    const QPointF front[] = {{8, 50}, {25, 19}, {42, 50}};
    p.drawPolygon(front, 3);
    p.drawEllipse(QPointF(47, 15), 5, 5);
    p.setPen(roundPen(white, 3));
    p.drawLine(QPointF(9, 53.5), QPointF(55, 53.5));
}

void drawMagnifier(QPainter& p)
{
    tile(p, QColor(176, 58, 46));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(white, 8));
    // The handle is drawn before the lens ring so the ring overlaps its end.
    p.drawLine(QPointF(38, 38), QPointF(50, 50));
    p.setPen(roundPen(white, 5));
    p.drawEllipse(QPointF(27, 27), 13, 13);
    p.setPen(roundPen(QColor(255, 255, 255, 170), 2.5));
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: a
    // 70-degree glint starting at 100 degrees, on the lens's upper left.
    p.drawArc(QRectF(19, 19, 16, 16), 100 * 16, 70 * 16);
}

// The game's ring world over a planet: the pictures of the game buttons and
// the heart of the program's icon.
struct RingScene {
    // The gradient ends of the space and planet, and the ring's metal colour.
    QColor spaceTop, spaceBottom, planetLight, planetDark, ring;
};

void drawRingScene(QPainter& p, const RingScene& scene, bool playMark)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QLinearGradient space(0, 2, 0, 62);
    space.setColorAt(0, scene.spaceTop);
    space.setColorAt(1, scene.spaceBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(space);
    p.drawPath(frame);

    p.save();
    // The clip keeps stars, planet and ring inside the rounded frame. The planet's centre at y 84
    // with radius 38 puts its top at 46, and the rest falls outside.
    p.setClipPath(frame);
    // Stars, always at the same places.
    const QPointF stars[] = {{10, 10}, {22, 7},  {47, 9},  {55, 18}, {8, 25}, {40, 15},
                             {15, 17}, {58, 30}, {29, 13}, {51, 40}, {6, 38}};
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < std::size(stars); ++i) {
        // Opacity is 120 plus i x 37 mod 130, between 120 and 249; star 3 gets 120 + 111 = 231.
        // Every third star, starting with the first, is larger.
        p.setBrush(QColor(255, 255, 255, 120 + static_cast<int>(i * 37 % 130)));
        p.drawEllipse(stars[i], i % 3 == 0 ? 1.1 : 0.7, i % 3 == 0 ? 1.1 : 0.7);
    }
    // The planet, rising from the bottom edge.
    QRadialGradient planet(QPointF(26, 56), 40);
    planet.setColorAt(0, scene.planetLight);
    planet.setColorAt(1, scene.planetDark);
    p.setBrush(planet);
    p.drawEllipse(QPointF(32, 84), 38, 38);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(160, 220, 255, 140), 1.5));
    p.drawEllipse(QPointF(32, 84), 38, 38);
    // The ring, tilted, in front of the planet.
    p.translate(32, 30);
    // A negative angle tilts the ring counter-clockwise on screen.
    p.rotate(-14);
    QLinearGradient metal(-26, 0, 26, 0);
    metal.setColorAt(0, scene.ring.darker(140));
    metal.setColorAt(0.5, scene.ring.lighter(130));
    metal.setColorAt(1, scene.ring.darker(120));
    p.setPen(QPen(QBrush(metal), 3.6));
    p.drawEllipse(QPointF(0, 0), 25, 8.5);
    // Restoring drops the clip and the ring's transform before the play mark, which is drawn on
    // top in grid coordinates.
    p.restore();

    if (playMark) {
        p.setPen(QPen(white, 1.6));
        p.setBrush(QColor(30, 91, 255));
        p.drawEllipse(QPointF(48, 48), 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        const QPointF play[] = {{45, 43.5}, {53, 48}, {45, 52.5}};
        p.drawPolygon(play, 3);
    }
}

void drawProgram(QPainter& p)
{
    QLinearGradient shade(0, 2, 0, 62);
    shade.setColorAt(0, QColor(47, 111, 208));
    shade.setColorAt(1, QColor(22, 50, 104));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // Same 60-unit square as the tiles, with slightly rounder 13-unit corners.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
    // The "O" of the name as a world with its ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(white, 7.5));
    p.drawEllipse(QPointF(32, 32), 14.5, 14.5);
    p.save();
    p.translate(32, 32);
    p.rotate(-24);
    p.setPen(QPen(QColor(143, 211, 255), 3.2));
    // The back half of the ring is hidden behind the "O".
    p.drawArc(QRectF(-27, -8.5, 54, 17), 0, -180 * 16);
    p.drawArc(QRectF(-27, -8.5, 54, 17), 180 * 16, -10 * 16);
    p.drawArc(QRectF(-27, -8.5, 54, 17), 0, 10 * 16);
    p.restore();
}

void drawModeSwitch(QPainter& p)
{
    const QColor normal(47, 111, 208);
    const QColor ce(232, 134, 42);
    p.setPen(roundPen(normal, 6));
    // Two arrows: one in the normal colour pointing right above, one in the other colour pointing
    // left below; each shaft ends under its arrowhead.
    p.drawLine(QPointF(10, 22), QPointF(42, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(normal);
    const QPointF right[] = {{40, 11}, {56, 22}, {40, 33}};
    p.drawPolygon(right, 3);
    p.setPen(roundPen(ce, 6));
    p.drawLine(QPointF(22, 44), QPointF(54, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(ce);
    const QPointF left[] = {{24, 33}, {8, 44}, {24, 55}};
    p.drawPolygon(left, 3);
}

void paintOnGrid(Picture picture, QPainter& p)
{
    switch (picture) {
    case Picture::Program: drawProgram(p); break;
    case Picture::ModeSwitch: drawModeSwitch(p); break;
    case Picture::HMT: drawWrench(p); break;
    case Picture::SparkEdit: drawBolt(p); break;
    case Picture::HHT: drawCrosshair(p); break;
    case Picture::HMMM: drawThought(p); break;
    case Picture::Offsets: drawTable(p); break;
    case Picture::HexEditor: drawHexDigits(p); break;
    case Picture::Sentinel: drawShield(p); break;
    case Picture::Sapien: drawEye(p); break;
    case Picture::Guerilla: drawDocument(p); break;
    case Picture::Max3D: drawCube(p); break;
    case Picture::Toolrunner: drawGear(p); break;
    case Picture::TerraEdit: drawMountains(p); break;
    case Picture::CESpy: drawMagnifier(p); break;
    case Picture::HaloPlay:
        // Both game buttons use the ring scene with the play mark, differing only in their
        // colours.
        drawRingScene(p, {QColor(10, 22, 51), QColor(27, 59, 122), QColor(72, 170, 230), QColor(20, 70, 60),
                          QColor(200, 215, 235)},
                      true);
        break;
    case Picture::HaloCEPlay:
        drawRingScene(p, {QColor(26, 15, 51), QColor(59, 42, 122), QColor(240, 170, 90), QColor(90, 40, 70),
                          QColor(225, 210, 240)},
                      true);
        break;
    }
}

} // namespace

const std::vector<Picture>& allPictures()
{
    static const std::vector<Picture> pictures = {
        Picture::Program,   Picture::ModeSwitch, Picture::HMT,      Picture::SparkEdit,  Picture::HHT,
        Picture::HMMM,      Picture::Offsets,    Picture::HexEditor, Picture::Sentinel,  Picture::Sapien,
        Picture::Guerilla,  Picture::Max3D,      Picture::Toolrunner, Picture::TerraEdit, Picture::CESpy,
        Picture::HaloPlay,  Picture::HaloCEPlay,
    };
    return pictures;
}

void paint(Picture picture, QPainter& painter, const QRectF& area)
{
    // The square is the smaller side. For an area of 100 x 60 the side is 60, the grid is moved 20
    // units right, and it is scaled by 60 / 64 = 0.9375.
    const qreal side = qMin(area.width(), area.height());
    // Saving and restoring keeps the hints and transform from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
    painter.scale(side / grid, side / grid);
    paintOnGrid(picture, painter);
    painter.restore();
}

} // namespace ozo::icons
