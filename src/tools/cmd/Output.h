#pragma once
// What the interpreter writes. Lines end in CR LF, as the Windows
// interpreter writes them.
#include <string_view>

namespace ozo::cmd {

inline constexpr std::string_view lineEnd = "\r\n";

// The Windows interpreter's own words for the usual failures.
inline constexpr std::string_view syntaxError = "The syntax of the command is incorrect.";
inline constexpr std::string_view fileNotFound = "The system cannot find the file specified.";
inline constexpr std::string_view pathNotFound = "The system cannot find the path specified.";
inline constexpr std::string_view accessDenied = "Access is denied.";
inline constexpr std::string_view badFileName = "The filename, directory name, or volume label syntax is incorrect.";

// Writes all of the text to an open file handle, going on after
// interruptions; false when it could not be written whole.
bool writeAll(int handle, std::string_view text);

// Writes to the current output (handle 1), which a redirection may have
// pointed at a file; false when the text could not be written whole.
bool writeOutput(std::string_view text);

// A whole line, with its line end.
bool writeOutputLine(std::string_view text);
bool writeErrorLine(std::string_view text);

} // namespace ozo::cmd
