/*
 * Builds the command lines that run or edit a Rapid Switch script and that write or open the
 * map-name list. Script paths are always wrapped in quotes. The list path goes through
 * quoteIfSpecial, and openMapNamesCommand checks the path's first character to learn whether
 * quoting took place.
 */
#include "core/RapidSwitchCommands.h"

#include "core/AppFolders.h"
#include "core/Quoting.h"

namespace ozo {

std::string rapidSwitchFolder(PathStyle style, std::string_view applicationFolder)
{
    return joinPath(style, applicationFolder, appfolders::rapidSwitch);
}

std::string runScriptCommand(PathStyle style, std::string_view listFolder, std::string_view fileName)
{
    return "wscript \"" + joinPath(style, listFolder, fileName) + "\"";
}

std::string editScriptCommand(PathStyle style, std::string_view listFolder, std::string_view fileName)
{
    return "notepad \"" + joinPath(style, listFolder, fileName) + "\"";
}

std::string mapNamesPath(std::string_view mapsFolder)
{
    return std::string(mapsFolder) + "mapnames.ini";
}

std::string writeMapNamesCommand(std::string_view mapsFolder)
{
    return "cmd /c Echo Maps>" + quoteIfSpecial(mapNamesPath(mapsFolder));
}

std::string openMapNamesCommand(std::string_view mapsFolder)
{
    const std::string path = quoteIfSpecial(mapNamesPath(mapsFolder));
    if (path.front() != '"')
        return "cmd /c Start " + path;
    return "cmd /c Start \"\" " + path;
}

} // namespace ozo
