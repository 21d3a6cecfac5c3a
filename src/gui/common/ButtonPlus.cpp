/*
 * Draws ButtonPlus by hand: the style paints only the bevel, then the picture and caption are
 * placed according to the look, and a ring or focus rectangle goes on top. captionArea is the
 * shared layout rule. paintEvent uses it to place the caption and, for Tool, to set the picture
 * just above it, and captionNeeds uses it to measure the wrapped lines. The pressed state is
 * ordinary checkable and checked state, changed only through setPressedState, since nextCheckState
 * does nothing.
 */
#include "gui/common/ButtonPlus.h"

#include "gui/common/AccessibleControls.h"
#include "gui/common/Fonts.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace ozo {

namespace {

// Sizes in pixels: Tool pictures are 32 by 32, and margin is the inset used for contents, picture
// and focus rectangle.
constexpr int toolIconSize = 32;
constexpr int margin = 3;
constexpr int captionFlags = Qt::AlignHCenter | Qt::TextWordWrap;

} // namespace

ButtonPlus::ButtonPlus(QWidget* parent) : QPushButton(parent)
{
    // Every button calls this; the calls after the first do nothing.
    accessibility::describeControls();
    setFont(fonts::standard());
    // Without auto-default, a button with focus in a dialog does not become the one that Enter
    // presses.
    setAutoDefault(false);
}

ButtonPlus::ButtonPlus(const QString& caption, Look look, QWidget* parent) : ButtonPlus(parent)
{
    setText(caption);
    // The accessible name is the caption string as given; a later setText does not change it.
    setAccessibleName(caption);
    setLook(look);
}

void ButtonPlus::setLook(Look look)
{
    m_look = look;
    // Only Tool sets an icon size; switching to another look later keeps the 32-pixel size.
    if (look == Look::Tool)
        setIconSize(QSize(toolIconSize, toolIconSize));
    updateGeometry();
    update();
}

void ButtonPlus::setPressedState(bool pressed)
{
    // Nothing in this class turns checkable off again, so once set the pressed state stays
    // meaningful.
    setCheckable(true);
    setChecked(pressed);
}

void ButtonPlus::nextCheckState()
{
    // The pressed state belongs to the program: the press only reports itself.
}

void ButtonPlus::setThemeColor(const QColor& color)
{
    m_themeColor = color;
    // Hover tracking is needed only when there is a ring to draw, so that State_MouseOver reaches
    // paintEvent.
    setAttribute(Qt::WA_Hover, color.isValid());
    update();
}

void ButtonPlus::setFaceColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

QSize ButtonPlus::sizeHint() const
{
    const QFontMetrics metrics(font());
    switch (m_look) {
    case Look::Tool:
        // For example, a 32-pixel picture, a 60-pixel caption and a 13-pixel line height give
        // 60+12 = 72 wide and 32+13+15 = 60 high.
        return QSize(qMax(iconSize().width(), metrics.horizontalAdvance(text())) + 4 * margin,
                     iconSize().height() + metrics.height() + 5 * margin);
    case Look::Picture:
        return iconSize() + QSize(4 * margin, 4 * margin);
    case Look::Text:
        break;
    }
    return QPushButton::sizeHint();
}

QRect ButtonPlus::captionArea() const
{
    const QRect contents = rect().adjusted(margin, margin, -margin, -margin);
    switch (m_look) {
    case Look::Picture:
        return QRect();
    case Look::Tool: {
        // The picture and the caption below it stand together in the middle.
        const QRect textBounds = QFontMetrics(font()).boundingRect(contents, captionFlags, text());
        const int gap = text().isEmpty() ? 0 : margin;
        const int height = iconSize().height() + gap + (text().isEmpty() ? 0 : textBounds.height());
        // For example, contents 60 high, a 32-pixel icon, a gap of 3 and 13 of text give a height
        // of 48, so top = contents.top() + 6 + 32 + 3. qMax keeps an oversized block from starting
        // above the contents.
        const int top = contents.top() + qMax(0, (contents.height() - height) / 2) + iconSize().height() + gap;
        return QRect(contents.left(), top, contents.width(), contents.bottom() - top + 1);
    }
    case Look::Text:
        break;
    }
    return contents;
}

QRect ButtonPlus::captionNeeds() const
{
    const QRect area = captionArea();
    // Tool captions hang from the top of their area and Text captions are centred vertically, as
    // paintEvent draws them.
    const int vertical = m_look == Look::Tool ? Qt::AlignTop : Qt::AlignVCenter;
    return QFontMetrics(font()).boundingRect(area, captionFlags | vertical, text());
}

void ButtonPlus::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon picture = option.icon;
    // Clearing the text and the icon makes CE_PushButtonBevel draw only the frame and the face;
    // the content is drawn below according to the look.
    option.text.clear();
    option.icon = QIcon();
    // The pressed state shows as a button pressed in.
    if (pressedState())
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // Pressed in, the face's content moves by the style's shift.
    QPoint shift;
    // Any sunken or on state shifts the content, so a mouse press and the pressed state both move
    // it by the same amount.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QRect contents = rect().adjusted(margin, margin, -margin, -margin).translated(shift);
    const QRect captionBox = captionArea().translated(shift);

    const QIcon::Mode mode = !isEnabled()                                   ? QIcon::Disabled
                             : (option.state & QStyle::State_MouseOver)     ? QIcon::Active
                                                                            : QIcon::Normal;
    auto drawPicture = [&](const QRect& area) {
        if (picture.isNull() || area.isEmpty())
            return;
        picture.paint(&painter, area, Qt::AlignCenter, mode);
    };

    switch (m_look) {
    case Look::Picture:
        drawPicture(contents.adjusted(margin, margin, -margin, -margin));
        break;
    case Look::Tool: {
        const QSize pictureSize = iconSize();
        const int gap = caption.isEmpty() ? 0 : margin;
        const int top = captionBox.top() - gap - pictureSize.height();
        // The picture is centred horizontally, one pixel right of centre, with its bottom a gap
        // above the caption's top.
        drawPicture(QRect(QPoint(contents.center().x() - pictureSize.width() / 2 + 1, top), pictureSize));
        if (!caption.isEmpty())
            painter.drawItemText(captionBox, captionFlags | Qt::AlignTop, palette(), isEnabled(), caption,
                                 QPalette::ButtonText);
        break;
    }
    case Look::Text:
        painter.drawItemText(captionBox, captionFlags | Qt::AlignVCenter, palette(), isEnabled(), caption,
                             QPalette::ButtonText);
        break;
    }

    // With a theme colour, a rounded ring stands in for the style's focus rectangle: alpha 220
    // with focus, 140 under the mouse alone. A disabled button never gets the ring.
    if (m_themeColor.isValid() && isEnabled() && (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))) {
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring = m_themeColor;
        ring.setAlpha(option.state & QStyle::State_HasFocus ? 220 : 140);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    } else if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(margin, margin, -margin, -margin);
        focus.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace ozo
