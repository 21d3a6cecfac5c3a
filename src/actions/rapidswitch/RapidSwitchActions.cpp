/*
 * Carries out the Rapid Switch script list and the two BSP remover buttons through the Platform
 * interface alone. Each action stops at its first failure and shows one message. runScript and
 * removeBsp change the current folder, and each of their paths that can reach that change calls
 * returnToApplicationFolder before leaving.
 */
#include "actions/rapidswitch/RapidSwitchActions.h"

#include "actions/steps/CouldNotStart.h"
#include "actions/steps/Messages.h"
#include "actions/steps/Requirements.h"
#include "core/Quoting.h"
#include "core/RapidSwitchCommands.h"
#include "core/SettingFiles.h"

namespace ozo::rapidswitch {

namespace {

// The message when the maps folder, the BSP remover's working folder, is missing.
std::string missingMapsFolderMessage(const std::string& mapsFolder)
{
    return "Can't find the maps folder \"" + mapsFolder
        + "\", where the BSP remover works. Make sure Ozodeck is installed in the game folder, next to its maps "
          "folder. Nothing was started.";
}

} // namespace

std::optional<ScriptList> listScripts(Platform& platform)
{
    ScriptList list;
    // The folder is built from the application folder before listing, so the caller gets back the
    // exact folder the names came from.
    list.folder = rapidSwitchFolder(platform.pathStyle(), platform.applicationFolder());
    auto names = platform.listFiles(list.folder, scriptPattern);
    // An unreadable folder gives nothing rather than an empty list, so a missing folder can be
    // told apart from one that holds no scripts.
    if (!names) {
        platform.showMessage(noRapidSwitchFolderMessage);
        return std::nullopt;
    }
    list.names = std::move(*names);
    return list;
}

void runScript(Platform& platform, const std::string& listedFolder, const std::string& fileName, bool editMode)
{
    if (fileName.empty())
        return;
    const PathStyle style = platform.pathStyle();
    // The script host and the editor get the folder as it is spelled on disk.
    const std::string listFolder = platform.spellingOnDisk(listedFolder);
    // wscript and notepad are started directly: only a double quote, which
    // would end the quotes around the script, can change their line.
    const std::string script = joinPath(style, listFolder, fileName);
    // A quote in the path is refused before the drive or folder is touched, yet the application
    // folder is still restored here, as on the other early exits.
    if (script.find('"') != std::string::npos) {
        platform.showMessage(unquotableTextMessage(script));
        platform.returnToApplicationFolder();
        return;
    }
    const std::string application = platform.applicationFolder();
    // The drive is set first, then the RapidSwitch folder. Either failing gives the generic error,
    // and no command is run.
    if (!platform.setCurrentDrive(application)
        || !platform.setCurrentFolder(rapidSwitchFolder(style, application))) {
        platform.showMessage(steps::unknownErrorMessage);
        platform.returnToApplicationFolder();
        return;
    }
    // The script is checked again at click time, because the list was read when the window loaded
    // and the file may have gone since.
    if (!platform.fileExists(script)) {
        platform.showMessage("Can't find the script \"" + script + "\". It may have been moved or deleted.");
        platform.returnToApplicationFolder();
        return;
    }
    // Both command builders get the on-disk spelling of the folder, not the listed one, so the
    // started program sees the same path that was checked above.
    const std::string commandLine =
        editMode ? editScriptCommand(style, listFolder, fileName) : runScriptCommand(style, listFolder, fileName);
    if (auto command = platform.runCommand(commandLine, WindowStyle::NormalFocus); !command)
        platform.showMessage(steps::couldNotStartMessage(steps::unknownErrorMessage, steps::programOf(commandLine),
                                                         command.failure()));
    platform.returnToApplicationFolder();
}

void editMapnames(Platform& platform)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    if (!steps::requireCommandFolder(platform, *mapsFolder))
        return;
    // The write step runs only when mapnames.ini is missing, so an existing list is never
    // overwritten.
    const std::string list = mapNamesPath(*mapsFolder);
    if (!platform.fileExists(list)) {
        const std::string writeLine = writeMapNamesCommand(*mapsFolder);
        auto write = platform.runCommand(writeLine, WindowStyle::MinimizedFocus, true);
        if (!write) {
            platform.showMessage(steps::couldNotStartMessage(editMapnamesErrorMessage, steps::programOf(writeLine),
                                                             write.failure()));
            return;
        }
        const int status = platform.waitFor(**write);
        // A zero status alone is not trusted. The file must also exist afterwards, or the open
        // step would open nothing.
        if (status != 0 || !platform.fileExists(list)) {
            platform.showMessage("Error, can't create the map-name list \"" + list
                                 + "\". Make sure the maps folder exists and can be written.");
            return;
        }
    }
    const std::string openLine = openMapNamesCommand(*mapsFolder);
    if (auto open = platform.runCommand(openLine, WindowStyle::MinimizedFocus); !open)
        platform.showMessage(
            steps::couldNotStartMessage(editMapnamesErrorMessage, steps::programOf(openLine), open.failure()));
}

void removeBsp(Platform& platform)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    auto commandLine = platform.readSettingFile(settingfiles::bspRemover);
    // A missing setting file and an empty recording are treated alike: both ask for the shortcut.
    if (!commandLine || commandLine->empty()) {
        platform.showMessage(steps::setShortcutMessage);
    } else if (!platform.setCurrentFolder(*mapsFolder)) {
        platform.showMessage(missingMapsFolderMessage(*mapsFolder));
    } else if (auto command = platform.runCommand(*commandLine, WindowStyle::NormalFocus); !command) {
        platform.showMessage(steps::couldNotStartMessage(
            steps::setShortcutMessage, steps::recordedProgramOf(*commandLine), command.failure()));
    }
    platform.returnToApplicationFolder();
}

} // namespace ozo::rapidswitch
