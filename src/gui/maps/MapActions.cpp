#include "gui/maps/MapActions.h"

#include "core/CommandLines.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/Quoting.h"
#include "core/SettingFiles.h"
#include "gui/steps/Steps.h"

namespace ozo::maps {

namespace {


void startBatchFile(Platform& platform, const std::string& commandLine)
{
    if (!platform.enterApplicationFolder()) {
        platform.showMessage(steps::unknownErrorMessage);
        return;
    }
    if (auto command = platform.runCommand(commandLine, WindowStyle::MinimizedFocus); !command)
        platform.showMessage(steps::couldNotStartMessage(steps::unknownErrorMessage, steps::programOf(commandLine),
                                                         command.failure()));
}

} // namespace

void backupAllMaps(Platform& platform)
{
    startBatchFile(platform, backupAllCommand(platform.pathStyle(), platform.applicationFolder()));
}

void restoreAllMaps(Platform& platform)
{
    startBatchFile(platform, restoreAllCommand(platform.pathStyle(), platform.applicationFolder()));
}

void restoreMap(Platform& platform, const std::string& name)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    if (name.empty()) {
        platform.showMessage("Please choose the map to restore.");
        return;
    }
    if (!steps::requireBackupCopy(platform, name))
        return;
    auto copy = platform.runCommand(restoreMapCommand(platform.pathStyle(), platform.applicationFolder(), *mapsFolder, name),
                                    WindowStyle::NormalFocus);
    if (!copy)
        platform.showMessage("Error, could not start the copy of " + name + ".map (" + copy.reason() + ").");
}

CompareResult Compare(Platform& platform, const std::string& map1, const std::string& Map2)
{
    auto facts1 = platform.fileFacts(map1);
    auto facts2 = facts1 ? platform.fileFacts(Map2) : std::nullopt;
    if (!facts1 || !facts2) {
        platform.showMessage("Error");
        return CompareResult::Error;
    }
    return filesDiffer(facts1->modifiedSeconds, facts1->length, facts2->modifiedSeconds, facts2->length)
        ? CompareResult::Differ
        : CompareResult::Same;
}

void checkMap(Platform& platform, const std::string& name)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    if (name.empty()) {
        platform.showMessage("Please choose the map to check.");
        return;
    }
    const std::string map = *mapsFolder + name + ".map";
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    switch (Compare(platform, map, backup)) {
    case CompareResult::Differ: platform.showMessage(name + " is modded"); break;
    case CompareResult::Same: platform.showMessage(name + " is original"); break;
    case CompareResult::Error: break; // Compare has said "Error"
    }
}

void saveMap(Platform& platform, const std::string& name, const std::string& newName)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    if (name.empty()) {
        platform.showMessage("Please choose the map to save.");
        return;
    }
    if (auto problem = plainFileNameProblem(newName)) {
        platform.showMessage("Please type a new name for the map (without \".map\"). " + *problem);
        return;
    }
    const std::string source = *mapsFolder + name + ".map";
    if (!platform.fileExists(source)) {
        platform.showMessage(name + ".map is not in the maps folder (" + *mapsFolder + ").");
        return;
    }
    const std::string folder = platform.applicationFile("Downloaded Maps");
    if (!platform.folderExists(folder)) {
        platform.showMessage("Can't find the folder \"" + folder + "\".");
        return;
    }
    const std::string target = joinPath(platform.pathStyle(), folder, newName + ".map");
    if (!steps::mayReplace(platform, target, newName + ".map", "\"Downloaded Maps\""))
        return;
    auto copy = platform.runCommand(
        saveMapCommand(platform.pathStyle(), platform.applicationFolder(), *mapsFolder, name, newName),
        WindowStyle::NormalFocus);
    if (!copy)
        platform.showMessage("Error, could not start the copy of " + name + ".map (" + copy.reason() + ").");
}

void setMap(Platform& platform, const std::string& chosenFile, const std::string& name)
{
    const PathStyle style = platform.pathStyle();
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    if (name.empty()) {
        platform.showMessage("Please choose the map to replace.");
        return;
    }
    if (auto problem = steps::chosenFileProblem(platform, chosenFile, "the map file to set with \"Browse ...\"")) {
        platform.showMessage(*problem);
        return;
    }
    const std::string stockMap = *mapsFolder + name + ".map";
    if (platform.sameFile(chosenFile, stockMap)) {
        platform.showMessage("The chosen file is " + name + ".map itself. Please choose another map file.");
        return;
    }
    if (steps::liesIn(style, chosenFile, *mapsFolder)) {
        platform.showMessage("The chosen file already lies in the maps folder; setting it would rename it away. "
                             "Please choose a file from another folder.");
        return;
    }
    const std::string fileTitle(lastComponent(style, chosenFile));
    const bool sameNameAsStock = equalsIgnoreCase(fileTitle, name + ".map");
    const std::string copyInMaps = *mapsFolder + fileTitle;
    if (!sameNameAsStock && platform.fileExists(copyInMaps)) {
        platform.showMessage("The maps folder already holds a file named " + fileTitle
                             + ", which the copy would overwrite. Please rename the chosen file first.");
        return;
    }

    // 1. The copy into the maps folder, waited for.
    if (auto copy = steps::runAndWait(platform, setCopyCommand(chosenFile, *mapsFolder), WindowStyle::NormalFocus);
        !copy || !platform.fileExists(copyInMaps)) {
        platform.showMessage(copy.explained("The copy of \"" + chosenFile + "\" into the maps folder failed. " + name
                                            + ".map was not changed."));
        return;
    }
    if (sameNameAsStock) {
        platform.showMessage("Map successfully replaced");
        return;
    }

    // 2. The stock map makes way: it is renamed aside, whole, until the copy
    // has taken its name.
    const std::string aside = stockMap + ".ozo-aside";
    const bool hadStock = platform.fileExists(stockMap);
    if (hadStock && (platform.fileExists(aside) || !platform.renameFile(stockMap, aside))) {
        platform.deleteFile(copyInMaps);
        platform.showMessage("Can't move " + name + ".map aside in the maps folder. Nothing was changed.");
        return;
    }

    // 3. The copy takes the stock map's name, waited for.
    const steps::CommandRun rename =
        steps::runAndWait(platform, setRenameCommand(*mapsFolder, fileTitle, name), WindowStyle::Hidden);
    if (rename && platform.fileExists(stockMap) && !platform.fileExists(copyInMaps)) {
        if (hadStock)
            platform.deleteFile(aside);
        platform.showMessage("Map successfully replaced");
        return;
    }
    if (hadStock && !platform.fileExists(stockMap))
        platform.renameFile(aside, stockMap);
    platform.deleteFile(copyInMaps);
    platform.showMessage(
        rename.explained("Renaming " + fileTitle + " to " + name + ".map failed. " + name + ".map was put back as it was."));
}

void openMapInHexEditor(Platform& platform, const std::string& name)
{
    auto hexEditor = platform.readSettingFile(settingfiles::hexEditor);
    if (!hexEditor || hexEditor->empty()) {
        platform.showMessage(steps::setShortcutMessage);
        return;
    }
    if (name.empty()) {
        platform.showMessage("Please choose the map to open.");
        return;
    }
    if (!platform.enterApplicationFolder()) {
        platform.showMessage("Error, Can't find hex editor");
        return;
    }
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    const std::string commandLine = hexEditorCommand(*hexEditor, *mapsFolder, name);
    if (auto command = platform.runCommand(commandLine, WindowStyle::NormalFocus); !command)
        platform.showMessage(steps::couldNotStartMessage("Error, Can't find hex editor", steps::programOf(commandLine),
                                                         command.failure()));
    platform.returnToApplicationFolder();
}

} // namespace ozo::maps
