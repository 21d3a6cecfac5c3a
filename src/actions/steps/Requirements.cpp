/*
 * Checks made before a step starts: each shows at most one message through the platform and
 * returns false when its condition fails, so the caller stops before anything is written or run.
 */
#include "actions/steps/Requirements.h"

#include "actions/steps/Paths.h"
#include "core/AppPaths.h"
#include "core/MapCommands.h"
#include "core/Quoting.h"
#include "core/Text.h"

namespace ozo::steps {

bool requireDesktopOpener(Platform& platform, const std::string& what)
{
    // An engaged result holds the reason text that the message quotes.
    const auto missing = platform.desktopOpenerMissing();
    if (!missing)
        return true;
    platform.showMessage("Can't open " + what + ": " + *missing
                         + ". Install one (the package xdg-utils on most systems) and try again.");
    return false;
}

bool requireCommandFolder(Platform& platform, const std::string& folder)
{
    if (!holdsUnquotableCharacter(folder))
        return true;
    platform.showMessage(unquotableFolderMessage(folder));
    return false;
}

bool requireBackupCopy(Platform& platform, const std::string& name)
{
    // The backup's path is built from the application folder and the map name, so only its
    // existence is tested.
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    if (platform.fileExists(backup))
        return true;
    platform.showMessage("There is no backup copy of " + name + ".map (" + backup + "). Use \"Backup All Maps\" first.");
    return false;
}

bool requireWritableMaps(Platform& platform, const std::vector<std::string>& maps)
{
    const PathStyle style = platform.pathStyle();
    std::vector<std::string> readOnly;
    // Only file names are kept, so the message lists names and gives the folder once.
    for (const std::string& map : maps)
        if (platform.isReadOnly(map))
            readOnly.emplace_back(lastComponent(style, map));
    if (readOnly.empty())
        return true;
    // Reached only when some map was read-only, so maps is not empty; the first map's folder
    // stands for all of them.
    const std::string folder(parentPath(style, maps.front()));
    // One read-only map picks "is" and "it", two or more pick "are" and "them".
    const bool one = readOnly.size() == 1;
    platform.showMessage(joinWith(readOnly, ", ") + (one ? " is" : " are") + " read-only in the folder \"" + folder
                         + "\", which protects " + (one ? "it" : "them")
                         + ": Ozodeck does not replace a read-only map. Nothing was changed. " + "To change "
                         + (one ? "it" : "them") + ", make " + (one ? "it" : "them")
                         + " writable first (on Windows, untick \"Read-only\" in the file's Properties).");
    return false;
}

bool checkWritableFolders(Platform& platform)
{
    std::vector<std::string> folders{platform.applicationFolder()};
    // The maps folder joins the list only when it can be resolved, without trailing separators.
    if (auto maps = resolveMapsFolder(platform.pathStyle(), platform.applicationFolder()))
        folders.push_back(withoutTrailingSeparator(platform.pathStyle(), *maps));
    for (const std::string& folder : folders) {
        // A folder that does not exist is skipped, not reported; the loop stops at the first
        // unwritable folder, so the player sees one message.
        if (!platform.folderExists(folder) || platform.canWriteIn(folder))
            continue;
        platform.showMessage("Ozodeck cannot write in the folder \"" + folder
                             + "\", so backups, patches, settings and map changes would fail there. "
                               "Windows keeps the folders under \"Program Files\" read-only for programs "
                               "that are not started as administrator: move the game folder elsewhere "
                               "(for example C:\\Games\\Halo), or start Ozodeck as administrator.");
        return false;
    }
    return true;
}

} // namespace ozo::steps
