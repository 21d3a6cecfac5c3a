#pragma once
// Names that the player typed or chose in a window, as the steps take them:
// 8-bit text in the system's code page. A name that the code page cannot hold
// whole is refused with a message naming it. (What a step may not put on a
// command line, such as a wildcard in a file to copy, the step itself
// refuses.)
#include "platform/Platform.h"

#include <QString>

class QLineEdit;

#include <optional>
#include <string>

namespace ozo {

std::optional<std::string> nameForSteps(Platform& platform, const QString& text);

// "..." and "Browse ...": the player chooses a file in the dialog; the box
// takes its full path, and keeps its text when the dialog is cancelled.
void chooseFileInto(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box);

} // namespace ozo
