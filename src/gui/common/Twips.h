#pragma once
// Places and sizes of the windows are given in twips, 1440 to the inch (15
// twips are one pixel at 96 dots per inch). These helpers turn them into
// pixels at the screen's logical resolution and place widgets with them.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ozo {

class Twips {
public:
    static constexpr int perInch = 1440;

    // The logical dots per inch of the primary screen; 96 without a screen.
    static double screenDpi();

    // Pixels for a length in twips, rounded to the nearest pixel.
    static int toPixels(int twips, double dpi);
    static int toPixels(int twips) { return toPixels(twips, screenDpi()); }

    // A rectangle given by left, top, width and height in twips.
    static QRect rect(int left, int top, int width, int height, double dpi);
    static QRect rect(int left, int top, int width, int height)
    {
        return rect(left, top, width, height, screenDpi());
    }
    static QPoint point(int left, int top) { return {toPixels(left), toPixels(top)}; }
    static QSize size(int width, int height) { return {toPixels(width), toPixels(height)}; }

    // Puts a widget at its place in its parent (the window's client area or
    // the frame that holds it).
    static void place(QWidget* widget, int left, int top, int width, int height);
    // Puts a widget at its place and sizes it to its content (labels).
    static void placeSizedToContent(QWidget* widget, int left, int top);
    // Gives a window a fixed client area.
    static void setFixedClientSize(QWidget* window, int width, int height);
    // Moves a window so that it stands in the middle of its screen's work area.
    static void centreOnScreen(QWidget* window);
    // Moves a window so that it stands in the middle of its owner window.
    static void centreOver(QWidget* window, const QWidget* owner);
};

} // namespace ozo
