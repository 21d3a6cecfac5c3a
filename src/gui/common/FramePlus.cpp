/*
 * Draws a group box in the classic etched look through a proxy style that only these frames use.
 * The style's subControlRect places the frame line, the check box, the title and the contents. Its
 * drawComplexControl asks that same method for the rectangles before it paints, so layout and
 * drawing agree. One style object serves every FramePlus; it is made on first use and owned by the
 * application object. The title colour is kept on the widget, and the style reaches it by casting
 * the painted widget back to FramePlus, so setTitleColor only stores the colour and repaints.
 */
#include "gui/common/FramePlus.h"

#include "gui/common/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace ozo {

namespace {

// The classic frame: an etched border whose title (and check box) sits on
// its top line, at the left. Only the frame's own drawing and the places of
// its title, check box and contents change; everything else is the
// application's style.
class FrameStyle final : public QProxyStyle {
public:
    // Offset of the check box, or of the title when there is no box, from the frame's left edge.
    static constexpr int titleLeft = 8;
    // Space between the check box and the title text.
    static constexpr int gap = 4;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box)
            return QProxyStyle::subControlRect(control, option, part, widget);

        const bool checkable = box->subControls & SC_GroupBoxCheckBox;
        const bool titled = !box->text.isEmpty();
        const QSize indicator(pixelMetric(PM_IndicatorWidth, option, widget),
                              pixelMetric(PM_IndicatorHeight, option, widget));
        const int textHeight = titled ? box->fontMetrics.height() : 0;
        // The title band is as tall as the taller of the text and the indicator. For example, a
        // 13-pixel font and a 13-pixel indicator give 13; an untitled box without a check box
        // gives 0.
        const int titleHeight = qMax(textHeight, checkable ? indicator.height() : 0);
        const QRect all = option->rect;
        switch (part) {
        case SC_GroupBoxFrame:
            // The frame begins half a title band down, so its top line runs through the middle of
            // the title; with a 13-pixel band it starts 6 pixels down.
            return all.adjusted(0, titleHeight / 2, 0, 0);
        case SC_GroupBoxContents:
            // Contents start below the title band, and at least 2 pixels down when there is no
            // title; they are inset 2 pixels on the other sides to clear the two-pixel border.
            return all.adjusted(2, qMax(titleHeight, 2), -2, -2);
        case SC_GroupBoxCheckBox:
            if (!checkable)
                return {};
            return QRect(all.left() + titleLeft, all.top() + (titleHeight - indicator.height()) / 2, indicator.width(),
                         indicator.height());
        case SC_GroupBoxLabel: {
            if (!titled)
                return {};
            // The text follows the indicator and the gap; with a 13-pixel indicator the text
            // starts 8 + 13 + 4 = 25 pixels from the left.
            const int left = all.left() + titleLeft + (checkable ? indicator.width() + gap : 0);
            return QRect(left, all.top() + (titleHeight - textHeight) / 2,
                         box->fontMetrics.horizontalAdvance(box->text) + 2, textHeight);
        }
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        const QRect check = subControlRect(control, option, SC_GroupBoxCheckBox, widget);
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);

        // The border leaves a gap for the title.
        QRect title = check.united(label);
        QRegion around(option->rect);
        if (!title.isEmpty())
            around -= QRegion(title.adjusted(-2, 0, 2, 0));
        painter->setClipRegion(around);
        painter->setPen(option->palette.color(QPalette::Mid));
        // A Mid-coloured rectangle and a Light one offset by a pixel give the engraved line; the
        // insets keep both within the frame's rectangle.
        painter->drawRect(frame.adjusted(0, 0, -2, -2));
        painter->setPen(option->palette.color(QPalette::Light));
        painter->drawRect(frame.adjusted(1, 1, -1, -1));
        // The check box, label and focus rectangle lie inside the cut-out, so clipping must be off
        // before they are painted.
        painter->setClipping(false);

        if (!check.isEmpty()) {
            QStyleOptionButton indicator;
            // Only the base QStyleOption part (state, palette, direction) is copied from the group
            // box option; the rectangle is replaced next.
            indicator.QStyleOption::operator=(*box);
            indicator.rect = check;
            proxy()->drawPrimitive(PE_IndicatorCheckBox, &indicator, painter, widget);
        }
        if (!label.isEmpty()) {
            QPalette palette = box->palette;
            // Only the Active and Inactive groups take the custom colour, so a disabled frame
            // keeps the style's disabled text colour.
            const auto* owner = qobject_cast<const FramePlus*>(widget);
            if (owner && owner->titleColor().isValid()) {
                palette.setColor(QPalette::Active, QPalette::WindowText, owner->titleColor());
                palette.setColor(QPalette::Inactive, QPalette::WindowText, owner->titleColor());
            }
            proxy()->drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette,
                                  box->state & State_Enabled, box->text, QPalette::WindowText);
        }
        if ((box->state & State_HasFocus) && !title.isEmpty()) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*box);
            focus.rect = title.adjusted(-2, 0, 2, 0);
            proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }
};

// The QPointer turns null if the style is deleted, and a new one is then made on the next call.
QStyle* frameStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new FrameStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

FramePlus::FramePlus(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setStyle(frameStyle());
    setFont(fonts::standard());
    setAccessibleName(caption);
    setFlat(false);
}

void FramePlus::addCheckBox()
{
    // Making the frame checkable ticks it; untick it so that the frame's
    // controls are disabled from the start.
    setCheckable(true);
    setChecked(false);
}

void FramePlus::setCheckBoxValue(bool ticked)
{
    // A frame without a check box ignores this, so its contents stay enabled.
    if (isCheckable())
        setChecked(ticked);
}

void FramePlus::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    // Repaints so the new colour shows without waiting for another paint.
    update();
}

} // namespace ozo
