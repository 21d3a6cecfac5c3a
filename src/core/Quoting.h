#pragma once
// How text reaches a command line without changing what the line does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo {

// Text from the windows that the interpreter cannot be given safely, even in
// double quotes: it holds a double quote or a percent sign.
bool holdsUnquotableCharacter(std::string_view text);

// The message shown when a text from a window cannot be put on a command line.
std::string unquotableTextMessage(std::string_view text);

// An argument taken from a window: quoted in double quotes when it holds a
// blank or one of & | < > ^ ( ), as it is otherwise. Nothing when it holds a
// character that cannot be quoted safely (see holdsUnquotableCharacter).
std::optional<std::string> commandArgument(std::string_view text);

// A path that the program builds itself, quoted when it holds a blank so
// that the interpreter does not split it; as it is otherwise.
std::string quoteIfBlank(std::string_view path);

// Rules of the Windows C runtime for turning the argument part of a command
// line into separate arguments, and back. The command line of a started
// program is handed over as text on Windows; on POSIX it is split with these
// rules so that a program sees what it would see on Windows.
std::vector<std::string> splitWindowsArguments(std::string_view text);
std::string quoteWindowsArgument(std::string_view argument);
std::string joinWindowsArguments(const std::vector<std::string>& arguments);

} // namespace ozo
