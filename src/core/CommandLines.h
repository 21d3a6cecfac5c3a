#pragma once
// The command lines of the application frame. Each builder gives the exact
// line; paths the program builds itself are quoted where a blank would split
// them.
#include "core/PathStyle.h"

#include <string>
#include <string_view>

namespace ozo {

// "<application folder>\backup.bat", quoted when it holds a blank.
std::string backupAllCommand(PathStyle style, std::string_view applicationFolder);
// "<application folder>\restore.bat", quoted when it holds a blank.
std::string restoreAllCommand(PathStyle style, std::string_view applicationFolder);
// "<application folder>\halo.bat", quoted when it holds a blank.
std::string haloCommand(PathStyle style, std::string_view applicationFolder);

// "cmd /c explorer.exe <folder>": explorer.exe takes the rest of its line as
// one path, so the folder stays unquoted.
std::string openFolderCommand(std::string_view folder);

// "cmd /c start Tutorials", started with the application folder current.
std::string tutorialsCommand();

// cmd /c copy "<source>" "<target>" /Y: a file copied into a folder (under
// its own name) or onto a file, replacing what is there without asking.
std::string copyCommand(std::string_view source, std::string_view target);

} // namespace ozo
