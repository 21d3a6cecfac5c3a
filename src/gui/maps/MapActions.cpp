#include "gui/maps/MapActions.h"

#include "core/CommandLines.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/SettingFiles.h"
#include "gui/steps/Steps.h"

namespace ozo::maps {

namespace {


void startBatchFile(Platform& platform, const std::string& commandLine)
{
    if (!steps::requireCommandFolder(platform, platform.applicationFolder()))
        return;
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
    if (!steps::requireCommandFolder(platform, platform.applicationFolder())
        || !steps::requireCommandFolder(platform, *mapsFolder))
        return;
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
    if (!steps::requireCommandFolder(platform, platform.applicationFolder())
        || !steps::requireCommandFolder(platform, *mapsFolder))
        return;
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

namespace {

// The stock map while "Set" replaces it: renamed aside in the maps folder
// (a rename keeps its bytes and its time, so a map put back is still the
// original to "Check"), then removed once the chosen file stands in its
// place, or renamed back when a step fails. It is never only in memory.
class StockMapAside {
public:
    StockMapAside(Platform& platform, std::string stockMap, std::string name)
        : m_platform(platform), m_stockMap(std::move(stockMap)), m_name(std::move(name))
    {
    }

    // Renames the stock map to a name of its own that no file has; nothing
    // to do when there is no stock map.
    Result<> moveAside()
    {
        if (!m_platform.fileExists(m_stockMap))
            return {};
        for (int attempt = 1; attempt <= 100; ++attempt) {
            std::string candidate = m_stockMap + ".ozo-aside";
            if (attempt > 1)
                candidate += "-" + std::to_string(attempt);
            if (m_platform.fileExists(candidate))
                continue;
            auto moved = m_platform.renameFile(m_stockMap, candidate);
            if (moved)
                m_aside = std::move(candidate);
            return moved;
        }
        return failure("every name for keeping it aside is taken");
    }

    // What is on disk after a failed step, once the stock map has been
    // renamed back where its name is free again.
    std::string putBack()
    {
        const std::string map = m_name + ".map";
        if (m_aside.empty())
            return m_platform.fileExists(m_stockMap) ? map + " was not changed." : "Nothing was changed.";
        auto back = m_platform.fileExists(m_stockMap) ? Result<>(failure("another file has its name"))
                                                      : m_platform.renameFile(m_aside, m_stockMap);
        if (!back)
            return "The original " + map + " could not be put back (" + back.reason()
                + "); it is kept in the maps folder as " + asideTitle() + ".";
        m_aside.clear();
        return map + " was put back as it was.";
    }

    // Removes the stock map kept aside once the replacement stands in its
    // place; says so (to follow "Map successfully replaced") when it stays.
    std::string removeAside()
    {
        if (m_aside.empty())
            return {};
        if (auto removed = m_platform.deleteFile(m_aside); !removed)
            return ". The original " + m_name + ".map could not be removed (" + removed.reason()
                + "); it is still in the maps folder as " + asideTitle() + ".";
        m_aside.clear();
        return {};
    }

private:
    std::string asideTitle() const { return std::string(lastComponent(m_platform.pathStyle(), m_aside)); }

    Platform& m_platform;
    std::string m_stockMap;
    std::string m_name;
    std::string m_aside; // the stock map's name while aside; empty when it is not aside
};

// Removes what a failed copy or rename left in the maps folder under a name
// that was free before "Set" began; says so when it stays.
std::string removeLeftover(Platform& platform, const std::string& path)
{
    if (!platform.fileExists(path))
        return {};
    if (auto removed = platform.deleteFile(path); !removed)
        return " The copy " + std::string(lastComponent(platform.pathStyle(), path))
            + " could not be removed from the maps folder (" + removed.reason() + ").";
    return {};
}

} // namespace

void setMap(Platform& platform, const std::string& typedFile, const std::string& name)
{
    const PathStyle style = platform.pathStyle();
    const std::string chosenFile = steps::typedFile(platform, typedFile);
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
    if (!steps::requireCommandFolder(platform, *mapsFolder))
        return;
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

    StockMapAside stock(platform, stockMap, name);
    const std::string copyFailed = "The copy of \"" + chosenFile + "\" into the maps folder failed.";
    steps::CommandRun copy;
    auto copyIntoMaps = [&] {
        copy = steps::runAndWait(platform, setCopyCommand(chosenFile, *mapsFolder), WindowStyle::NormalFocus);
        return copy.ok() && platform.fileExists(copyInMaps);
    };

    if (sameNameAsStock) {
        // The copy takes the stock map's name itself: the stock map goes
        // aside first, so that a copy that fails half-way cannot spoil it.
        if (auto aside = stock.moveAside(); !aside) {
            platform.showMessage("Can't move " + name + ".map aside in the maps folder (" + aside.reason()
                                 + "). Nothing was changed.");
            return;
        }
        if (!copyIntoMaps()) {
            const std::string leftover = removeLeftover(platform, stockMap);
            platform.showMessage(copy.explained(copyFailed + leftover + " " + stock.putBack()));
            return;
        }
        platform.showMessage("Map successfully replaced" + stock.removeAside());
        return;
    }

    // 1. The copy into the maps folder under its own name, waited for.
    if (!copyIntoMaps()) {
        const std::string leftover = removeLeftover(platform, copyInMaps);
        platform.showMessage(copy.explained(copyFailed + leftover + " " + name + ".map was not changed."));
        return;
    }

    // 2. The stock map makes way.
    if (auto aside = stock.moveAside(); !aside) {
        const std::string leftover = removeLeftover(platform, copyInMaps);
        platform.showMessage("Can't move " + name + ".map aside in the maps folder (" + aside.reason() + ")."
                             + leftover + " " + name + ".map was not changed.");
        return;
    }

    // 3. The copy takes the stock map's name, waited for.
    const steps::CommandRun rename =
        steps::runAndWait(platform, setRenameCommand(*mapsFolder, fileTitle, name), WindowStyle::Hidden);
    if (rename.ok() && platform.fileExists(stockMap) && !platform.fileExists(copyInMaps)) {
        platform.showMessage("Map successfully replaced" + stock.removeAside());
        return;
    }
    const std::string leftover = removeLeftover(platform, copyInMaps);
    platform.showMessage(
        rename.explained("Renaming " + fileTitle + " to " + name + ".map failed." + leftover + " " + stock.putBack()));
}

void openMapInHexEditor(Platform& platform, const std::string& name)
{
    // Whatever happens (but the end of the program), the application folder
    // is current afterwards.
    auto run = [&]() -> bool {
        auto hexEditor = platform.readSettingFile(settingfiles::hexEditor);
        if (!hexEditor || hexEditor->empty()) {
            platform.showMessage(steps::setShortcutMessage);
            return true;
        }
        if (name.empty()) {
            platform.showMessage("Please choose the map to open.");
            return true;
        }
        if (!platform.enterApplicationFolder()) {
            platform.showMessage("Error, Can't find hex editor");
            return true;
        }
        auto mapsFolder = platform.mapsFolderOrEnd();
        if (!mapsFolder)
            return false;
        const std::string commandLine = hexEditorCommand(*hexEditor, *mapsFolder, name);
        if (auto command = platform.runCommand(commandLine, WindowStyle::NormalFocus); !command)
            platform.showMessage(steps::couldNotStartMessage("Error, Can't find hex editor",
                                                             steps::programOf(commandLine), command.failure()));
        return true;
    };
    if (run())
        platform.returnToApplicationFolder();
}

} // namespace ozo::maps
