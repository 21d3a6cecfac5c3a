#pragma once
// What the interpreter writes. Lines end in CR LF, as the Windows
// interpreter writes them.
#include <string_view>

namespace ozo::cmd {

inline constexpr std::string_view lineEnd = "\r\n";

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
