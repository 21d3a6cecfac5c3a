#pragma once
// Paths as the built-in commands receive them: written for Windows ("\"
// between folders) and turned into paths of this system. Every file access
// goes through os::resolvePath, so names compare without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::cmd {

// The operand with "\" read as a folder separator (on POSIX), unless a file
// of exactly that name exists. A path without a drive stays relative.
std::string hostPath(std::string_view operand);

// hostPath, then resolved without regard to case (os::resolvePath).
std::string resolvedPath(std::string_view operand);

// An absolute form of a host path, relative paths taken from the current folder.
std::string absolutePath(std::string_view path);

bool hasWildcard(std::string_view text);

// True when the operand ends in a folder separator ("maps\" or "maps/").
bool endsWithSeparator(std::string_view operand);

// The folder and the last component of a host path; the folder of a bare
// name is ".".
std::string folderOf(std::string_view path);
std::string nameOf(std::string_view path);

// The paths of the regular files that a wildcard operand ("..\maps\*.map")
// matches, sorted; nothing when its folder cannot be read.
std::optional<std::vector<std::string>> wildcardMatches(std::string_view hostOperand);

// "\" or "/" between folder and name, as the interpreter would print it.
std::string joinHost(std::string_view folder, std::string_view name);

} // namespace ozo::cmd
