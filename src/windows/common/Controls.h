#pragma once
// Makers of the windows' controls: each control gets its name (the name the
// tests and the handlers know it by), its caption, the standard font, an
// accessible name and its place in twips.
#include "ButtonPlus.h"
#include "FramePlus.h"

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace ozo::controls {

struct Place {
    int left, top, width, height;
};

ButtonPlus* button(QWidget* parent, const char* name, const QString& caption, ButtonPlus::Look look,
                   const Place& place);
// A label sized to its text, at a place given by its left and top.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top);
QLabel* label(QWidget* parent, const char* name, const QString& text, const Place& place);
// A drop-down list without an edit field that offers the stock map names,
// with nothing chosen; its accessible name says what it is for.
QComboBox* mapList(QWidget* parent, const char* name, const QString& accessibleName, const Place& place);
FramePlus* frame(QWidget* parent, const char* name, const QString& caption, const Place& place);
QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, const QString& accessibleName,
                   const Place& place);
QListWidget* list(QWidget* parent, const char* name, const QString& accessibleName, const Place& place);
// A sunken horizontal line from left to right at a height, in twips.
QFrame* horizontalLine(QWidget* parent, const char* name, int left, int right, int top);

} // namespace ozo::controls
