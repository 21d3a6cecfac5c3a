#include "gui/common/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace ozo {

double Twips::screenDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96.0;
}

int Twips::toPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / perInch));
}

QRect Twips::rect(int left, int top, int width, int height, double dpi)
{
    return QRect(toPixels(left, dpi), toPixels(top, dpi), toPixels(width, dpi), toPixels(height, dpi));
}

void Twips::place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}

void Twips::placeSizedToContent(QWidget* widget, int left, int top)
{
    widget->adjustSize();
    widget->move(point(left, top));
}

void Twips::setFixedClientSize(QWidget* window, int width, int height)
{
    window->setFixedSize(size(width, height));
}

void Twips::centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window's position is that of its frame; before the first show the
    // frame is not known yet and the client area stands in for it.
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void Twips::centreOver(QWidget* window, const QWidget* owner)
{
    const QRect area = owner->frameGeometry();
    QSize frame = window->frameGeometry().size();
    // Before its first show a window's frame is not known yet: the owner's
    // frame (title bar and borders) stands in for it, as the program's
    // fixed windows have frames alike.
    if (frame == window->size())
        frame += owner->frameGeometry().size() - owner->size();
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace ozo
