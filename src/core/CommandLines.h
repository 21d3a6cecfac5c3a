#pragma once
// The command lines of the application frame. Each builder gives the exact
// line; paths the program builds itself are quoted by quoteIfSpecial, so
// that the interpreter neither splits them nor reads a character of theirs as
// a command; the callers refuse folders that no quotes make safe.
#include "core/PathStyle.h"

#include <string>
#include <string_view>

namespace ozo {

// "<application folder>\backup.bat", quoted by quoteIfSpecial.
std::string backupAllCommand(PathStyle style, std::string_view applicationFolder);
// "<application folder>\restore.bat", quoted by quoteIfSpecial.
std::string restoreAllCommand(PathStyle style, std::string_view applicationFolder);
// "<application folder>\halo.bat", quoted by quoteIfSpecial.
std::string haloCommand(PathStyle style, std::string_view applicationFolder);

// "cmd /c explorer.exe <folder>", the folder quoted by quoteIfSpecial:
// explorer.exe takes the rest of its line, less one pair of surrounding
// double quotes, as one path.
std::string openFolderCommand(std::string_view folder);

// "cmd /c start Tutorials", started with the application folder current.
std::string tutorialsCommand();

// cmd /c copy "<source>" "<target>" /Y: a file copied into a folder (under
// its own name) or onto a file, replacing what is there without asking.
std::string copyCommand(std::string_view source, std::string_view target);

} // namespace ozo
