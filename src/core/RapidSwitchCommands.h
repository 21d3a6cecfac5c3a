#pragma once
// Command lines of the Rapid Switch scripts and of the BSP remover's map-name
// list. A script name from the list is handed over inside double quotes (the
// callers refuse names holding a double quote or a percent sign beforehand);
// the list's path, which the program builds itself, is quoted only when it
// holds a blank.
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
// The target is quoted when it holds a blank: cmd /c Echo Maps>"<path>"
std::string writeMapNamesCommand(std::string_view mapsFolder);
// cmd /c Start <maps folder>mapnames.ini
// With a blank in the path, start gets an empty title first so that the
// quoted path is the file to open: cmd /c Start "" "<path>"
std::string openMapNamesCommand(std::string_view mapsFolder);

} // namespace ozo
