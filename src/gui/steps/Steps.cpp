/*
 * Shared checks that the steps run before acting on files and folders. Each check either returns a
 * problem text, or shows a message itself and returns false, so a caller can stop at the first
 * failure. runAndWait starts a command and turns a non-zero exit status into a failure.
 */
#include "gui/steps/Steps.h"

#include "core/AppPaths.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/Quoting.h"

#include <vector>

namespace ozo::steps {

std::optional<std::string> chosenFileProblem(Platform& platform, const std::string& text, const std::string& what)
{
    // Checks run in this order: an empty or placeholder choice, then a problem with the name, and
    // only then whether the file exists.
    if (text.empty() || isPlaceholder(text))
        return "Please choose " + what + " first.";
    if (auto problem = commandNameProblem(text))
        return problem;
    if (!platform.fileExists(text))
        return "Can't find the file \"" + text + "\".";
    return std::nullopt;
}

bool requireCommandFolder(Platform& platform, const std::string& folder)
{
    if (!holdsUnquotableCharacter(folder))
        return true;
    platform.showMessage(unquotableFolderMessage(folder));
    return false;
}

bool checkWritableFolders(Platform& platform)
{
    // The maps folder is checked only when it resolves. A folder that does not exist is skipped,
    // and the first unwritable one ends the check with a single message.
    std::vector<std::string> folders{platform.applicationFolder()};
    if (auto maps = resolveMapsFolder(platform.pathStyle(), platform.applicationFolder()))
        folders.push_back(withoutTrailingSeparator(platform.pathStyle(), *maps));
    for (const std::string& folder : folders) {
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

Result<> runAndWait(Platform& platform, const std::string& commandLine, WindowStyle style)
{
    auto command = platform.runCommand(commandLine, style, true);
    // A start failure passes through unchanged; only exit status 0 counts as success.
    if (!command)
        return command.failure();
    if (const int status = platform.waitFor(**command); status != 0)
        return failure("it ended with exit status " + std::to_string(status));
    return {};
}

bool requireBackupCopy(Platform& platform, const std::string& name)
{
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    if (platform.fileExists(backup))
        return true;
    platform.showMessage("There is no backup copy of " + name + ".map (" + backup + "). Use \"Backup All Maps\" first.");
    return false;
}

bool mayReplace(Platform& platform, const std::string& path, const std::string& fileName, const std::string& where)
{
    // Asks only when the file exists; a missing file may always be written.
    return !platform.fileExists(path) || platform.askYesNo(fileName + " already exists in " + where + ". Replace it?");
}

std::string withoutTrailingSeparator(PathStyle style, std::string folder)
{
    // size > 1 keeps a lone root separator: "/games/maps//" becomes "/games/maps", while "/" stays
    // "/".
    while (folder.size() > 1 && isSeparator(style, folder.back()))
        folder.pop_back();
    return folder;
}

bool liesIn(PathStyle style, const std::string& file, const std::string& folder)
{
    // Only the file's direct parent is compared, ignoring case and trailing separators, so a file
    // in a subfolder does not count.
    return equalsIgnoreCase(withoutTrailingSeparator(style, std::string(parentPath(style, file))),
                            withoutTrailingSeparator(style, folder));
}

} // namespace ozo::steps
