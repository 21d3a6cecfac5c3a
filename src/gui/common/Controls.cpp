/*
 * Builds the windows' widgets. Each maker creates the control under its parent, gives it its
 * object name and font, and places it through Twips, which turns twip coordinates into pixels.
 * textBox, textArea and mapList take a label that already exists and call nameByLabel. That copies
 * the label's text into the control's accessible name and makes the label its buddy. nameByLabel
 * also installs the accessibility factory, so controls named this way get the program's own
 * descriptions.
 */
#include "gui/common/Controls.h"

#include "platform/desktop/NativeText.h"

#include "core/MapNames.h"
#include "gui/common/AccessibleControls.h"
#include "gui/common/Fonts.h"
#include "gui/common/Twips.h"

#include <QComboBox>
#include <QIcon>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPalette>

namespace ozo::controls {

namespace {

void name(QWidget* widget, const char* objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
}

void place(QWidget* widget, const Place& p)
{
    Twips::place(widget, p.left, p.top, p.width, p.height);
}

// The background of a text box, with black text on it.
void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Qt::black);
    widget->setPalette(palette);
}

} // namespace

void setupFixedWindow(QWidget* window, const char* objectName, const QString& caption, int width, int height,
                      WindowKind kind)
{
    name(window, objectName);
    // With CustomizeWindowHint, only the listed hints appear: title, system menu and close box,
    // with no maximize button. MSWindowsFixedSizeDialogHint stops Windows from offering to resize
    // the window.
    Qt::WindowFlags flags = (kind == WindowKind::Dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint;
    // Only the main window gets a minimize button; OwnWindow and Dialog differ only in the
    // Qt::Dialog window type.
    if (kind == WindowKind::Main)
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(caption);
    window->setFont(fonts::standard());
    Twips::setFixedClientSize(window, width, height);
}

ButtonPlus* button(QWidget* parent, const char* objectName, const QString& caption, ButtonPlus::Look look,
                   const Place& p)
{
    auto* b = new ButtonPlus(caption, look, parent);
    name(b, objectName);
    place(b, p);
    return b;
}

ButtonPlus* toolButton(QWidget* parent, const char* objectName, const QString& caption, const QIcon& picture,
                       const Place& p)
{
    auto* b = button(parent, objectName, caption, ButtonPlus::Look::Tool, p);
    b->setIcon(picture);
    return b;
}

ButtonPlus* closeButton(QWidget* parent, const char* objectName, const QString& caption, const Place& p)
{
    auto* b = button(parent, objectName, caption, ButtonPlus::Look::Text, p);
    // Set after construction, so it replaces the standard font that ButtonPlus gives every button.
    b->setFont(fonts::halo());
    return b;
}

QLabel* label(QWidget* parent, const char* objectName, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    name(l, objectName);
    l->setFont(fonts::standard());
    l->setAccessibleName(text);
    // Width and height come from the label's text, not from a Place.
    Twips::placeSizedToContent(l, left, top);
    return l;
}

QLabel* label(QWidget* parent, const char* objectName, const QString& text, const Place& p)
{
    auto* l = new QLabel(text, parent);
    name(l, objectName);
    l->setFont(fonts::standard());
    l->setAccessibleName(text);
    place(l, p);
    // The windows were laid out for a narrow font: where the font that
    // stands in is wider, the label grows to the right so that its text is
    // not cut off.
    if (l->sizeHint().width() > l->width())
        l->resize(l->sizeHint().width(), l->height());
    return l;
}

void nameByLabel(QLabel* label, QWidget* control)
{
    accessibility::describeControls();
    // The buddy makes the label's '&' access key move focus to the control.
    label->setBuddy(control);
    // The name is copied once; changing the label's text later does not rename the control.
    control->setAccessibleName(label->text());
}

QComboBox* mapList(QWidget* parent, const char* objectName, QLabel* label, const Place& p)
{
    auto* combo = new QComboBox(parent);
    name(combo, objectName);
    // The list takes its window's standard font. Given a font of its own, a
    // drop-down list builds its pop-up list at once, a quarter of a
    // millisecond that start-up would wait for three times.
    combo->setEditable(false);
    // Entries keep MapNameList's order; index -1 leaves the list showing no map until the user or
    // the code picks one.
    for (std::string_view map : MapNameList)
        combo->addItem(QString::fromUtf8(map.data(), static_cast<qsizetype>(map.size())));
    combo->setCurrentIndex(-1);
    combo->setMaxVisibleItems(16);
    nameByLabel(label, combo);
    place(combo, p);
    return combo;
}

FramePlus* frame(QWidget* parent, const char* objectName, const QString& caption, const Place& p)
{
    auto* f = new FramePlus(caption, parent);
    name(f, objectName);
    place(f, p);
    return f;
}

QLineEdit* textBox(QWidget* parent, const char* objectName, const QString& text, QLabel* label, const Place& p,
                   const QColor& background)
{
    auto* edit = new QLineEdit(text, parent);
    name(edit, objectName);
    edit->setFont(fonts::standard());
    nameByLabel(label, edit);
    // An invalid colour, the default argument, leaves the box's palette as it is.
    if (background.isValid())
        setBackground(edit, background);
    place(edit, p);
    return edit;
}

QPlainTextEdit* textArea(QWidget* parent, const char* objectName, QLabel* label, const Place& p)
{
    auto* area = new QPlainTextEdit(parent);
    name(area, objectName);
    area->setFont(fonts::standard());
    // Read-only but still selectable by mouse and keyboard; StrongFocus lets it be tabbed into,
    // and Tab moves focus on instead of typing a tab.
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setTabChangesFocus(true);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    nameByLabel(label, area);
    place(area, p);
    return area;
}

QLabel* statusLine(QWidget* parent, const char* objectName, const Place& p)
{
    auto* line = new QLabel(parent);
    name(line, objectName);
    line->setFont(fonts::standard());
    // PlainText keeps the program's text from ever being read as rich-text markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(line, p);
    return line;
}

QListWidget* list(QWidget* parent, const char* objectName, const QString& accessibleName, const Place& p)
{
    auto* l = new QListWidget(parent);
    name(l, objectName);
    l->setFont(fonts::standard());
    l->setAccessibleName(accessibleName);
    place(l, p);
    return l;
}

QFrame* horizontalLine(QWidget* parent, const char* objectName, int left, int right, int top)
{
    auto* line = new QFrame(parent);
    name(line, objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    // Left and right are converted separately, so lines that share an edge in twips share it in
    // pixels. The height is fixed at 2 pixels for the sunken line.
    line->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(right) - Twips::toPixels(left), 2);
    return line;
}

} // namespace ozo::controls

namespace ozo::controls {

void fillList(QListWidget* list, const std::vector<std::string>& names)
{
    // Clearing first leaves the list holding exactly the given names, in order; fromNative
    // converts each one from the system's 8-bit text.
    list->clear();
    for (const auto& entry : names)
        list->addItem(fromNative(entry));
}

} // namespace ozo::controls
