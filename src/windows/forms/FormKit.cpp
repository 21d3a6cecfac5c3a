/*
 * Builds and places the controls of the secondary windows. Each maker creates a Qt control with
 * the given parent, sets its object name and accessible name, and positions it through Twips in
 * twips. setupFixedWindow is called on the window itself to fix its flags, font and client size.
 * closeButton reuses button and changes only the font, and fillFileList refills a list widget from
 * Platform::listFiles.
 */
#include "FormKit.h"

#include "common/Fonts.h"
#include "common/Twips.h"
#include "core/MapNames.h"
#include "desktop/DesktopPlatform.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>

namespace ozo::forms {

void setupFixedWindow(QWidget* window, const QString& caption, int width, int height, TaskBar taskBar)
{
    // Qt::Window gives the window a task-bar entry and Qt::Dialog ties it to its owner; with
    // CustomizeWindowHint, only the title, system menu and close hints are kept, so no minimize or
    // maximize button is drawn.
    Qt::WindowFlags flags = (taskBar == TaskBar::Entry ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(caption);
    window->setFont(fonts::standard());
    Twips::setFixedClientSize(window, width, height);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* control = new QLabel(text, parent);
    control->setObjectName(name);
    // The label's own text is also its accessible name.
    control->setAccessibleName(text);
    // A negative width (the header's default of -1) sizes the label to its text from left and top
    // alone, and height is then ignored.
    if (width < 0)
        Twips::placeSizedToContent(control, left, top);
    else
        Twips::place(control, left, top, width, height);
    return control;
}

QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, const QString& accessibleName, int left,
                   int top, int width, int height, const QColor& background)
{
    auto* control = new QLineEdit(text, parent);
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    // An invalid QColor, the default, keeps the style's palette; a given background also forces
    // black text, as with frmSet's white box.
    if (background.isValid()) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, Qt::black);
        control->setPalette(palette);
    }
    Twips::place(control, left, top, width, height);
    return control;
}

QComboBox* mapPicker(QWidget* parent, const char* name, const QString& accessibleName, int left, int top, int width,
                     int height)
{
    auto* control = new QComboBox(parent);
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    control->setEditable(false);
    // The map names are added as Latin-1 text, in the order MapNameList holds them.
    for (auto map : MapNameList)
        control->addItem(QString::fromLatin1(map.data(), static_cast<qsizetype>(map.size())));
    // Index -1 leaves nothing chosen, so currentText() is empty until the user picks a map.
    control->setCurrentIndex(-1);
    control->setMaxVisibleItems(12);
    Twips::place(control, left, top, width, height);
    return control;
}

ButtonPlus* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* control = new ButtonPlus(caption, ButtonPlus::Look::Text, parent);
    control->setObjectName(name);
    control->setAccessibleName(caption);
    control->setFont(fonts::standard());
    Twips::place(control, left, top, width, height);
    return control;
}

ButtonPlus* closeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height)
{
    // Going through button keeps the name, accessible name and place handling in one spot; only
    // the standard font is then replaced.
    auto* control = button(parent, name, caption, left, top, width, height);
    control->setFont(fonts::halo());
    return control;
}

QListWidget* fileList(QWidget* parent, const char* name, const QString& accessibleName, int left, int top, int width,
                      int height)
{
    auto* control = new QListWidget(parent);
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    control->setSelectionMode(QAbstractItemView::SingleSelection);
    Twips::place(control, left, top, width, height);
    return control;
}

void fillFileList(QListWidget* list, Platform& platform, const std::string& folder, const std::string& pattern)
{
    // The list is cleared first so a refill never keeps old names; when listFiles gives no result,
    // the list stays empty.
    list->clear();
    if (auto names = platform.listFiles(folder, pattern))
        for (const auto& name : *names)
            list->addItem(fromNative(name));
}

} // namespace ozo::forms
