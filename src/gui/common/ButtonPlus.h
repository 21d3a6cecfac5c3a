#pragma once
// The push button of the windows. It shows a caption, a picture or both: a
// text button shows its caption (wrapped onto several lines where it is
// narrow), a tool button its picture above its caption, a picture button only
// its picture. It can carry a "pressed" state that the program reads and
// flips; a press by the user does not flip it by itself.
#include <QColor>
#include <QPushButton>

namespace ozo {

class ButtonPlus : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool pressedState READ pressedState WRITE setPressedState)

public:
    enum class Look { Text, Tool, Picture };

    explicit ButtonPlus(QWidget* parent = nullptr);
    ButtonPlus(const QString& caption, Look look, QWidget* parent = nullptr);

    Look look() const { return m_look; }
    void setLook(Look look);

    // The pressed state. Setting it (on or off) gives the button the state
    // for good; a button without it is never shown pressed in.
    bool pressedState() const { return isCheckable() && isChecked(); }
    void setPressedState(bool pressed);
    void flipPressedState() { setPressedState(!pressedState()); }

    // The colour of the ring that marks the button under the mouse and with
    // the keyboard focus; the style's own marks when not set.
    QColor themeColor() const { return m_themeColor; }
    void setThemeColor(const QColor& color);
    // The button's face colour.
    void setFaceColor(const QColor& color);

    QSize sizeHint() const override;

    // Where the caption is drawn (not shifted for a button pressed in), and
    // the rectangle that its wrapped lines need there; a caption that is
    // cut off needs more than its area.
    QRect captionArea() const;
    QRect captionNeeds() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    Look m_look = Look::Text;
    QColor m_themeColor;
};

} // namespace ozo
