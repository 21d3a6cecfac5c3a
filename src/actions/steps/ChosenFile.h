#pragma once
// A file that the player names in a box (typed, dropped or chosen in a
// dialog): the text taken as the file it names, and why it cannot be used.
#include "platform/Platform.h"

#include <optional>
#include <string>

namespace ozo::steps {

// The dialog in which a map file is chosen ("Browse ..." of the Set window,
// "..." of the CE Mode window).
inline const FileDialogRequest mapFileDialog{"Maps (*.map)", {"*.MAP"}};

// A file name typed into a box, taken once for the whole step: one pair of
// double quotes around it goes (a path pasted as Windows' "Copy as path"
// gives it); a relative path names a file from the application folder (the
// folder the program works in), whatever folder is current when the step
// starts, so that the file checked is the file used. Other text stays as it is.
std::string typedFile(Platform& platform, const std::string& text);

// Why the text of a box that should name an existing file cannot be used
// (empty, a placeholder, a text that cannot go into a copy or a command line
// as commandNameProblem tells, a file that does not exist, something that is
// not a regular file), or nothing when it can. `what` names the file for
// the message, e.g. "the map file".
std::optional<std::string> chosenFileProblem(Platform& platform, const std::string& text, const std::string& what);

// The message for a path that names something other than a regular file.
std::string notARegularFileMessage(const std::string& path);

// True when a map is chosen (`name` is not empty) and the file named in a
// box can be used (chosenFileProblem); otherwise shows the first message
// that applies (`chooseMapMessage`, or the file's problem) and gives false.
bool requireMapAndFile(Platform& platform, const std::string& name, const std::string& chooseMapMessage,
                       const std::string& file, const std::string& what);

} // namespace ozo::steps
