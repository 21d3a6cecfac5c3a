#pragma once
// Command lines of the Rapid Switch scripts and of the BSP remover's map-name
// list. A script is handed over inside double quotes to a program started
// directly, without the interpreter (the callers refuse a script path
// holding a double quote beforehand; a percent sign is an ordinary
// character there). The list's path, which the program builds itself, goes
// to the interpreter quoted by quoteIfSpecial.
#include "core/PathStyle.h"

#include <string>
#include <string_view>

namespace ozo {

// "<application folder>\RapidSwitch"
std::string rapidSwitchFolder(PathStyle style, std::string_view applicationFolder);

// wscript "<list folder>\<file name>"
std::string runScriptCommand(PathStyle style, std::string_view listFolder, std::string_view fileName);
// notepad "<list folder>\<file name>"
std::string editScriptCommand(PathStyle style, std::string_view listFolder, std::string_view fileName);

// "<maps folder>mapnames.ini" (the maps folder ends with a separator)
std::string mapNamesPath(std::string_view mapsFolder);
// cmd /c Echo Maps><maps folder>mapnames.ini
// The target quoted by quoteIfSpecial: cmd /c Echo Maps>"<path>"
std::string writeMapNamesCommand(std::string_view mapsFolder);
// cmd /c Start <maps folder>mapnames.ini
// When quoteIfSpecial quotes the path, start gets an empty title first so
// that the quoted path is the file to open: cmd /c Start "" "<path>"
std::string openMapNamesCommand(std::string_view mapsFolder);

} // namespace ozo
