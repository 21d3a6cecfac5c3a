#pragma once
// Building blocks for the secondary windows: controls made, named and placed
// in twips in one call, each carrying its caption (or the caption of the
// label that names it) as its accessible name so that it can be found by
// keyboard and screen reader.
#include "common/ButtonPlus.h"

#include <QColor>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace ozo {
class Platform;
}

namespace ozo::forms {

enum class TaskBar { Entry, NoEntry };

// A fixed-size window with a caption and a close box, no minimize or maximize
// button, the given client area in twips. With a task-bar entry it stands on
// its own; without one it is a dialog of its owner.
void setupFixedWindow(QWidget* window, const QString& caption, int width, int height, TaskBar taskBar);

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = -1,
              int height = -1);

// A single-line text box; the accessible name is the label that names it.
QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, const QString& accessibleName, int left,
                   int top, int width, int height, const QColor& background = QColor());

// A drop-down list without an edit field holding the stock map names, sorted,
// nothing chosen (its text is empty until the user picks a map).
QComboBox* mapPicker(QWidget* parent, const char* name, const QString& accessibleName, int left, int top, int width,
                     int height);

// A text button.
ButtonPlus* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                   int height);
// The "Close" button: font "Halo" 12 bold.
ButtonPlus* closeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height);

// A list of the files of a folder that match a pattern.
QListWidget* fileList(QWidget* parent, const char* name, const QString& accessibleName, int left, int top, int width,
                      int height);
// Fills a file list from the platform; an empty list when the folder cannot be read.
void fillFileList(QListWidget* list, Platform& platform, const std::string& folder, const std::string& pattern);

} // namespace ozo::forms
