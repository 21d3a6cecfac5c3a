#pragma once
// Names that the player typed, chose or dropped in a window, as the steps
// take them: 8-bit text in the system's code page. A name that the code page
// cannot hold whole is refused with a message naming it. (What a step may not
// put on a command line, such as a wildcard in a file to copy, the step itself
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

// A file that the player chose without the dialog (dropped on the box): the
// box takes it as it takes one chosen with "...". A name that the code page
// cannot hold is refused with the dialog's message, and the box keeps its text.
void putChosenFileInto(Platform& platform, const QString& path, QLineEdit& box);

// Makes a file box take a file dropped on it from the file manager: exactly
// one file on this computer, a regular file of a kind that the box's "..."
// dialog lists (its patterns, compared without regard to case). It then
// fills the box as putChosenFileInto does. Anything else (several files, a
// folder, another kind of file, a file elsewhere, plain text) is refused
// while it is dragged, so that the cursor shows the refusal, and a drop of it
// changes nothing. A drop is taken as a copy (a link where no copy is
// offered), never as a move: the file manager leaves the file where it lies.
void takeFileDrops(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box);

} // namespace ozo
