#pragma once
// The frame of the windows: a titled border around a group of controls.
// A frame can carry a check box in its title; its contents are then usable
// only while the box is ticked. The box starts unticked, and the program can
// set it.
#include <QColor>
#include <QGroupBox>

namespace ozo {

class FramePlus : public QGroupBox {
    Q_OBJECT

public:
    explicit FramePlus(const QString& caption = QString(), QWidget* parent = nullptr);

    // Puts the check box into the title, unticked, and disables what the
    // frame holds at that moment and what it receives later. Call it once the
    // frame's controls are in place.
    void addCheckBox();
    bool hasCheckBox() const { return isCheckable(); }

    // The check box's state: ticked enables the frame's contents, unticked
    // disables them.
    bool checkBoxValue() const { return isCheckable() && isChecked(); }
    void setCheckBoxValue(bool ticked);

    // The colour of the title; the style's text colour when not set.
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);

private:
    QColor m_titleColor;
};

} // namespace ozo
