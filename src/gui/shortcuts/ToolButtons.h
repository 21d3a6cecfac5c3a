#pragma once
// The tool buttons of a main window's frame, made from their rows in the
// tool-button table (ToolButtonTable.h) and connected to their presses.
#include "actions/shortcuts/ToolButtonTable.h"

class QWidget;

namespace ozo::shortcuts {

// Makes the tool buttons of a window's frame (after the frame's other
// controls), connects each to its press, and puts the frame's keyboard order
// into reading order (rows from the top, each from the left).
void makeToolButtons(QWidget& frame, MainWindow which, Platform& platform);

} // namespace ozo::shortcuts
