#include "core/MapCommands.h"

#include "core/AppFolders.h"
#include "core/CommandLines.h"
#include "core/Quoting.h"

namespace ozo {

bool filesDiffer(long long modifiedSeconds1, unsigned long long length1, long long modifiedSeconds2,
                 unsigned long long length2)
{
    if (modifiedSeconds1 != modifiedSeconds2)
        return true;
    return length1 != length2;
}

std::string backupCopyPath(PathStyle style, std::string_view applicationFolder, std::string_view name)
{
    const char sep = separator(style);
    return std::string(applicationFolder) + sep + std::string(appfolders::mapsBackup) + sep + std::string(name) + ".map";
}

std::string restoreMapCommand(PathStyle style, std::string_view applicationFolder, std::string_view mapsFolder,
                              std::string_view name)
{
    const char sep = separator(style);
    return copyCommand(std::string(applicationFolder) + sep + "Mapsbackup" + sep + std::string(name) + ".map",
                       mapsFolder);
}

std::string saveMapCommand(PathStyle style, std::string_view applicationFolder, std::string_view mapsFolder,
                           std::string_view name, std::string_view newName)
{
    const char sep = separator(style);
    return copyCommand(std::string(mapsFolder) + std::string(name) + ".map",
                       std::string(applicationFolder) + sep + std::string(appfolders::downloadedMaps) + sep + std::string(newName) + ".map");
}

std::string setCopyCommand(std::string_view chosenFile, std::string_view mapsFolder)
{
    return copyCommand(chosenFile, mapsFolder);
}

std::string setRenameCommand(std::string_view mapsFolder, std::string_view fileTitle, std::string_view name)
{
    return "cmd /c ren \"" + std::string(mapsFolder) + std::string(fileTitle) + "\" \"" + std::string(name) + ".map\"";
}

std::string hexEditorCommand(std::string_view hexEditor, std::string_view mapFile)
{
    return "\"" + withoutSurroundingQuotes(hexEditor) + "\" \"" + std::string(mapFile) + "\"";
}

} // namespace ozo
