#pragma once
// Checks of what the user types or chooses, made before anything runs.
#include <optional>
#include <string>
#include <string_view>

namespace ozo {

// Texts that a box shows until the user has chosen something.
inline constexpr const char* chooseMapPlaceholder = "[Choose a map]";
inline constexpr const char* choosePpfPlaceholder = "[Choose a PPF]";

bool isPlaceholder(std::string_view text);

// Why a typed name is not a plain file name, or nothing when it is one.
// A plain file name is not empty, holds no path separator, no "..", none of
// \ / : * ? " < > | %, does not end in a dot or a blank, is no Windows device
// name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension),
// and is at most 200 characters long.
std::optional<std::string> plainFileNameProblem(std::string_view name);

// Why a name chosen or typed in a window (a file from a dialog, a box or a
// list) cannot go into a copy or a tool's command line, or nothing when it
// can: it holds a double quote or a percent sign, which no quoting makes
// safe, or a file name (the part after the last separator) with a wildcard
// ? or *, which copy reads as a pattern even inside double quotes (and would
// copy every file that matches it). The message names the text.
std::optional<std::string> commandNameProblem(std::string_view name);

inline bool isPlainFileName(std::string_view name) { return !plainFileNameProblem(name).has_value(); }

} // namespace ozo
