#pragma once
// Makers of the windows' controls: each control gets its name (the name the
// tests and the handlers know it by), its caption, the standard font, an
// accessible name and its place in twips.
#include "actions/shortcuts/Place.h"
#include "gui/common/ButtonPlus.h"
#include "gui/common/FramePlus.h"

#include <QColor>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QIcon;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace ozo::controls {

// The kinds of fixed-size window: a main window (task-bar entry, minimize
// button), a window of its own (task-bar entry, no minimize button) and a
// dialog of its owner (no task-bar entry, centred on its owner).
enum class WindowKind { Main, OwnWindow, Dialog };

// Names a window, gives it its caption, the standard font, a close box and
// its fixed client area in twips; never a maximize button.
void setupFixedWindow(QWidget* window, const char* name, const QString& caption, int width, int height,
                      WindowKind kind);

ButtonPlus* button(QWidget* parent, const char* name, const QString& caption, ButtonPlus::Look look,
                   const Place& place);
// A tall tool button: its picture above its caption.
ButtonPlus* toolButton(QWidget* parent, const char* name, const QString& caption, const QIcon& picture,
                       const Place& place);
// A text button in the "Halo" font ("Close", "OK", "Exit").
ButtonPlus* closeButton(QWidget* parent, const char* name, const QString& caption, const Place& place);
// A label sized to its text, at a place given by its left and top.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top);
QLabel* label(QWidget* parent, const char* name, const QString& text, const Place& place);
// Makes the label the one that names the control: the label's text becomes
// the control's accessible name, and the label's access key leads to it.
void nameByLabel(QLabel* label, QWidget* control);
// A drop-down list without an edit field that offers the stock map names,
// with nothing chosen; named by the label over it.
QComboBox* mapList(QWidget* parent, const char* name, QLabel* label, const Place& place);
FramePlus* frame(QWidget* parent, const char* name, const QString& caption, const Place& place);
// A single-line text box named by the label over it; with a background
// colour where one is given.
QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, QLabel* label, const Place& place,
                   const QColor& background = QColor());
// A read-only box of plain text that scrolls, named by the label over it;
// it can be reached by keyboard, and its text selected and copied.
QPlainTextEdit* textArea(QWidget* parent, const char* name, QLabel* label, const Place& place);
// A line of text that the window changes as it goes (plain text, wrapped
// within its place); its text is what assistive technology reads.
QLabel* statusLine(QWidget* parent, const char* name, const Place& place);
QListWidget* list(QWidget* parent, const char* name, const QString& accessibleName, const Place& place);
// Fills a list with names in the system's 8-bit text.
void fillList(QListWidget* list, const std::vector<std::string>& names);
// A sunken horizontal line from left to right at a height, in twips.
QFrame* horizontalLine(QWidget* parent, const char* name, int left, int right, int top);

} // namespace ozo::controls
