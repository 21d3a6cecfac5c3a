/*
 * Turns the CE Mode window's buttons into checked platform calls. loadCEdir reads CE.ini once and
 * gives the CEdir that every other handler takes, and an empty CEdir stops each of them at
 * haveLocation. A handler checks the folder and files it needs, builds its command line with the
 * core helpers and starts it through the platform. When a check or a start fails, it shows a
 * message and returns false (playHaloCe reports whether haloce.exe was started), so the window has
 * nothing more to say.
 */
#include "actions/ce/CeActions.h"

#include "actions/steps/ChosenFile.h"
#include "actions/steps/CommandWait.h"
#include "actions/steps/CouldNotStart.h"
#include "actions/steps/Questions.h"
#include "actions/steps/Requirements.h"
#include "core/CeCommands.h"
#include "core/InputChecks.h"
#include "core/Quoting.h"
#include "core/SettingFiles.h"

namespace ozo::ce {

namespace {

// An empty CEdir means that CE.ini did not give a Halo CE location.
bool haveLocation(Platform& platform, const std::string& CEdir)
{
    // Repeats the message loadCEdir showed on a failed load, so a button pressed afterwards stops
    // here instead of building paths on an empty folder.
    if (CEdir.empty()) {
        platform.showMessage(setCeLocationMessage);
        return false;
    }
    return true;
}

// The CE programs are started straight, not through the interpreter: only a
// double quote, which would end the quotes around the program's path, makes
// the CE folder unusable for them.
bool requireProgramFolder(Platform& platform, const std::string& CEdir)
{
    if (CEdir.find('"') == std::string::npos)
        return true;
    // False after the message, so the caller stops before building a command line that would hold
    // the quote.
    platform.showMessage(unquotableFolderMessage(CEdir));
    return false;
}

} // namespace

std::string loadCEdir(Platform& platform)
{
    // A missing CE.ini (readFile gives nothing) and a text from which no folder can be taken end
    // alike: the message and an empty CEdir.
    auto text = platform.readFile(platform.applicationFile(settingfiles::haloCe));
    auto folder = text ? ceFolderFromSettingText(platform.pathStyle(), *text) : std::nullopt;
    if (!folder) {
        platform.showMessage(setCeLocationMessage);
        return {};
    }
    return *folder;
}

bool installMap(Platform& platform, const std::string& CEdir, const std::string& typedFile)
{
    const PathStyle style = platform.pathStyle();
    const std::string mapFile = steps::typedFile(platform, typedFile);
    if (!haveLocation(platform, CEdir))
        return false;
    // An empty field and a placeholder both count as no map chosen.
    if (mapFile.empty() || isPlaceholder(mapFile)) {
        platform.showMessage("Please choose the map to install with \"...\".");
        return false;
    }
    // The map path goes on a command line, so a name that commandNameProblem rejects stops the
    // install before any file check.
    if (auto problem = commandNameProblem(mapFile)) {
        platform.showMessage(*problem);
        return false;
    }
    if (!steps::requireCommandFolder(platform, CEdir))
        return false;
    // fileExists fails for folders too, so pathExists then picks the message: the path is there
    // but not a regular file, or it is absent.
    if (!platform.fileExists(mapFile)) {
        platform.showMessage(platform.pathExists(mapFile) ? steps::notARegularFileMessage(mapFile)
                                                          : "Can't find the map file \"" + mapFile + "\".");
        return false;
    }
    const std::string mapsFolder = ceMapsFolder(style, CEdir);
    if (!platform.folderExists(mapsFolder)) {
        platform.showMessage("Can't find the Halo CE maps folder \"" + mapsFolder
                             + "\". Please check the Halo CE location in \"Define Shorcuts\".");
        return false;
    }
    // The copy keeps the chosen file's own name, e.g. "D:\dl\Foo.map" with CEdir "C:\Halo" gives
    // "C:\Halo\maps\Foo.map".
    const std::string installed = joinPath(style, mapsFolder, lastComponent(style, mapFile));
    // A map that is already the installed file is not a failure: true, with no copy started.
    if (platform.sameFile(mapFile, installed)) {
        platform.showMessage("The map is already in the Halo CE maps folder.");
        return true;
    }
    if (!steps::requireWritableMaps(platform, {installed}))
        return false;
    // Another map of that name is the player's: replaced only when asked.
    if (!steps::mayReplace(platform, installed, std::string(lastComponent(style, installed)),
                           "the Halo CE maps folder \"" + mapsFolder + "\""))
        return false;

    // The Result fails only when the copy could not start; a copy that started gives its exit
    // status.
    const Result<int> copy = steps::startAndWait(
        platform, installMapCommand(style, mapFile, CEdir), WindowStyle::NormalFocus,
        steps::WaitShows::copying("Installing " + std::string(lastComponent(style, installed))
                                      + " into the Halo CE maps folder",
                                  {{mapFile, installed}}));
    if (!copy) {
        platform.showMessage("Error, could not start the copy of \"" + mapFile + "\" (" + copy.reason() + ").");
        return false;
    }
    const int status = *copy;
    // Both must hold: a zero status with no file is a failure, and so is a non-zero status even
    // when a file is there.
    if (status != 0 || !platform.fileExists(installed)) {
        platform.showMessage("The copy of \"" + mapFile + "\" into \"" + mapsFolder
                             + "\" failed. The map was not installed.");
        return false;
    }
    platform.showMessage(installedMessage);
    return true;
}

bool openMapsFolder(Platform& platform, const std::string& CEdir)
{
    if (!haveLocation(platform, CEdir))
        return false;
    const PathStyle style = platform.pathStyle();
    if (!steps::requireCommandFolder(platform, CEdir))
        return false;
    // The folder is checked before the opener, so a missing maps folder gives the location
    // message, not an opener problem.
    if (!platform.folderExists(ceMapsFolder(style, CEdir))) {
        platform.showMessage(openMapsFolderMessage);
        return false;
    }
    if (!steps::requireDesktopOpener(platform, "the Halo CE maps folder \"" + ceMapsFolder(style, CEdir) + "\""))
        return false;
    const std::string commandLine = openCeMapsFolderCommand(style, CEdir);
    // Not waited for: only a failed start is reported, naming the program taken from the command
    // line.
    if (auto command = platform.runCommand(commandLine, WindowStyle::Hidden); !command) {
        platform.showMessage(
            steps::couldNotStartMessage(openMapsFolderMessage, steps::programOf(commandLine), command.failure()));
        return false;
    }
    return true;
}

bool startEditingProgram(Platform& platform, const std::string& CEdir, EditingProgram program)
{
    // Sapien's file and the HEK message are the defaults; Guerilla changes only the file,
    // Toolrunner both.
    const char* file = "sapien.exe";
    const char* message = hekMessage;
    switch (program) {
    case EditingProgram::Sapien: break;
    case EditingProgram::Guerilla: file = "guerilla.exe"; break;
    case EditingProgram::Toolrunner:
        file = "toolrunner.exe";
        message = toolrunnerMessage;
        break;
    }
    // No requireCommandFolder here, unlike installMap and openMapsFolder: the program is started
    // straight, so only the double quote test applies.
    if (!haveLocation(platform, CEdir) || !requireProgramFolder(platform, CEdir))
        return false;
    const std::string commandLine = ceProgramCommand(platform.pathStyle(), CEdir, file);
    if (auto command = platform.runCommand(commandLine, WindowStyle::NormalFocus); !command) {
        platform.showMessage(steps::couldNotStartMessage(message, steps::programOf(commandLine), command.failure()));
        return false;
    }
    return true;
}

bool playHaloCe(Platform& platform, const std::string& CEdir, const std::function<void()>& untickPlayFrame)
{
    // Set only from a successful runCommand, so every refusal or failure returns false.
    bool started = false;
    if (haveLocation(platform, CEdir) && requireProgramFolder(platform, CEdir)) {
        // The drive and the folder must both become current; when either fails, haloce.exe is not
        // started and only haloCeMessage is shown.
        if (!platform.setCurrentDrive(CEdir) || !platform.setCurrentFolder(CEdir)) {
            platform.showMessage(haloCeMessage);
        } else {
            const std::string commandLine = ceProgramCommand(platform.pathStyle(), CEdir, "haloce.exe");
            auto command = platform.runCommand(commandLine, WindowStyle::MinimizedFocus);
            started = command.ok();
            if (!command)
                platform.showMessage(
                    steps::couldNotStartMessage(haloCeMessage, steps::programOf(commandLine), command.failure()));
        }
    }
    // Runs on every path, refusals and failures included, so the application folder is current
    // again afterwards; an empty untickPlayFrame is skipped.
    platform.enterApplicationFolder();
    if (untickPlayFrame)
        untickPlayFrame();
    return started;
}

} // namespace ozo::ce
