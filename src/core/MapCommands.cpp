/*
 * Builds the command lines of map maintenance (restore, save, set, hex editor) and Check's rule
 * for differing files. Map files are named through mapFileIn, so a maps folder ending in a
 * separator gets none added.
 */
#include "core/MapCommands.h"

#include "core/AppFolders.h"
#include "core/CommandLines.h"
#include "core/MapNames.h"
#include "core/Quoting.h"

namespace ozo {

bool filesDiffer(long long modifiedSeconds1, unsigned long long length1, long long modifiedSeconds2,
                 unsigned long long length2)
{
    // Example: times 100 and 100 with lengths 5 and 6 differ; times 100 and 101 differ whatever
    // the lengths; equal times and lengths do not.
    if (modifiedSeconds1 != modifiedSeconds2)
        return true;
    return length1 != length2;
}

std::string backupCopyPath(PathStyle style, std::string_view applicationFolder, std::string_view name)
{
    return mapFileIn(style, std::string(applicationFolder) + separator(style) + std::string(appfolders::mapsBackup), name);
}

std::string restoreMapCommand(PathStyle style, std::string_view applicationFolder, std::string_view mapsFolder,
                              std::string_view name)
{
    // "Mapsbackup": the spelling this command line has always had.
    return copyCommand(mapFileIn(style, std::string(applicationFolder) + separator(style) + "Mapsbackup", name),
                       mapsFolder);
}

std::string saveMapCommand(PathStyle style, std::string_view applicationFolder, std::string_view mapsFolder,
                           std::string_view name, std::string_view newName)
{
    return copyCommand(mapFileIn(style, mapsFolder, name),
                       mapFileIn(style,
                                 std::string(applicationFolder) + separator(style)
                                     + std::string(appfolders::downloadedMaps),
                                 newName));
}

std::string setCopyCommand(std::string_view chosenFile, std::string_view mapsFolder)
{
    return copyCommand(chosenFile, mapsFolder);
}

std::string setRenameCommand(std::string_view mapsFolder, std::string_view fileTitle, std::string_view name)
{
    // The maps folder and the file title are joined with nothing between them, so this relies on
    // the folder ending in a separator, as resolveMapsFolder gives it; ren's second argument is a
    // bare name within that folder.
    return "cmd /c ren \"" + std::string(mapsFolder) + std::string(fileTitle) + "\" \"" + std::string(name) + ".map\"";
}

std::string hexEditorCommand(std::string_view hexEditor, std::string_view mapFile)
{
    // Only the editor is stripped of quotes; the map path is wrapped as given, so the caller's
    // refusal of double quotes in it is what keeps the quoting whole.
    return "\"" + withoutSurroundingQuotes(hexEditor) + "\" \"" + std::string(mapFile) + "\"";
}

} // namespace ozo
