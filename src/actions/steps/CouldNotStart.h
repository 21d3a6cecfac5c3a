#pragma once
// How a message tells that a command could not start: the program, as the
// command line names it, and the reason the system gave.
#include "core/Result.h"

#include <string>
#include <string_view>

namespace ozo::steps {

// The program a command line names, as a message shows it: its first part in
// double quotes, or else its first word.
std::string programOf(std::string_view commandLine);

// The program of a recorded command line (a tool's settings file), as a
// message shows it: its first part in double quotes, or else the whole text,
// which is a path that may hold blanks.
std::string recordedProgramOf(std::string_view commandLine);

// The line that says why a command could not start:
// `Could not start "<program>": <reason>.`
std::string couldNotStartLine(const std::string& program, const Failure& why);

// A message about a command that could not start: the handler's own sentence,
// then, on a line of its own, the program and the reason.
std::string couldNotStartMessage(const std::string& sentence, const std::string& program, const Failure& why);

} // namespace ozo::steps
