/*
 * Reads the Halo CE folder out of a CE.ini text and builds the CE Mode command lines from it,
 * joining paths through joinPath. installMapCommand puts plain double quotes around its paths,
 * while the program and folder commands quote through quoteIfSpecial.
 */
#include "core/CeCommands.h"

#include "core/CommandLines.h"
#include "core/Quoting.h"
#include "core/SettingText.h"

namespace ozo {

std::optional<std::string> ceFolderFromSettingText(PathStyle style, std::string_view settingText)
{
    const std::string path = withoutSurroundingQuotes(settingValueFromText(settingText));
    constexpr std::string_view program = "haloce.exe";
    // A path no longer than "haloce.exe" has no folder, and this test keeps path[cut - 1] in
    // range. Example: "C:\Halo CE\haloce.exe" gives cut 11, a backslash at 10 and the folder
    // "C:\Halo CE"; "/haloce.exe" leaves an empty folder, which becomes "/".
    if (path.size() <= program.size())
        return std::nullopt;
    const std::size_t cut = path.size() - program.size();
    if (!equalsIgnoreCase(std::string_view(path).substr(cut), program) || !isSeparator(style, path[cut - 1]))
        return std::nullopt;
    std::string folder = path.substr(0, cut - 1);
    if (folder.empty())
        folder = std::string(1, path[0]); // the root of a file system without drives
    return folder;
}

std::string ceMapsFolder(PathStyle style, std::string_view ceFolder)
{
    return joinPath(style, ceFolder, "maps");
}

std::string installMapCommand(PathStyle style, std::string_view mapFile, std::string_view ceFolder)
{
    return "cmd /c copy \"" + std::string(mapFile) + "\" \"" + ceMapsFolder(style, ceFolder) + "\" /Y";
}

std::string openCeMapsFolderCommand(PathStyle style, std::string_view ceFolder)
{
    return openFolderCommand(ceMapsFolder(style, ceFolder));
}

std::string ceProgramCommand(PathStyle style, std::string_view ceFolder, std::string_view programFile)
{
    return quoteIfSpecial(joinPath(style, ceFolder, programFile));
}

} // namespace ozo
