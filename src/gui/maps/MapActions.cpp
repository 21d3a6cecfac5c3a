#include "gui/maps/MapActions.h"

#include "core/AppFolders.h"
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
    const std::string folder = platform.applicationFile(appfolders::downloadedMaps);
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

namespace {

// "Set": what replaces which map, checked before anything runs.
struct SetPlan {
    std::string chosenFile;
    std::string name;       // the stock map's name, without ".map"
    std::string mapsFolder;
    std::string stockMap;   // "<maps folder><name>.map"
    std::string fileTitle;  // the chosen file's name
    std::string copyInMaps; // "<maps folder><file title>"
    bool sameNameAsStock;   // the chosen file's name is the stock map's
};

// The map chosen, the chosen file usable and not the stock map or another
// file of the maps folder, and no file that the copy would overwrite;
// nothing after a message otherwise.
std::optional<SetPlan> checkSetChoices(Platform& platform, const std::string& chosenFile,
                                       const std::string& mapsFolder, const std::string& name)
{
    const PathStyle style = platform.pathStyle();
    if (!steps::requireMapAndFile(platform, name, "Please choose the map to replace.", chosenFile,
                                  "the map file to set with \"Browse ...\"")
        || !steps::requireCommandFolder(platform, mapsFolder))
        return std::nullopt;
    SetPlan plan{chosenFile, name, mapsFolder, mapsFolder + name + ".map", std::string(lastComponent(style, chosenFile)),
                 {}, false};
    plan.copyInMaps = mapsFolder + plan.fileTitle;
    plan.sameNameAsStock = equalsIgnoreCase(plan.fileTitle, name + ".map");
    if (platform.sameFile(chosenFile, plan.stockMap)) {
        platform.showMessage("The chosen file is " + name + ".map itself. Please choose another map file.");
        return std::nullopt;
    }
    if (steps::liesIn(style, chosenFile, mapsFolder)) {
        platform.showMessage("The chosen file already lies in the maps folder; setting it would rename it away. "
                             "Please choose a file from another folder.");
        return std::nullopt;
    }
    if (!plan.sameNameAsStock && platform.fileExists(plan.copyInMaps)) {
        platform.showMessage("The maps folder already holds a file named " + plan.fileTitle
                             + ", which the copy would overwrite. Please rename the chosen file first.");
        return std::nullopt;
    }
    return plan;
}

// Copies the chosen file into the maps folder under its own name and waits;
// the run is ok only when the copy is there.
steps::CommandRun copyIntoMaps(Platform& platform, const SetPlan& plan)
{
    steps::CommandRun copy =
        steps::runAndWait(platform, setCopyCommand(plan.chosenFile, plan.mapsFolder), WindowStyle::NormalFocus);
    if (copy.ok() && !platform.fileExists(plan.copyInMaps))
        copy.status = -1; // ended well, yet the copy is missing
    return copy;
}

std::string copyFailedSentence(const SetPlan& plan)
{
    return "The copy of \"" + plan.chosenFile + "\" into the maps folder failed.";
}

// The chosen file has the stock map's name, so the copy takes that name
// itself: the stock map goes aside first, so that a copy that fails
// half-way cannot spoil it.
void setUnderTheStockName(Platform& platform, const SetPlan& plan, StockMapAside& stock)
{
    if (auto aside = stock.moveAside(); !aside) {
        platform.showMessage("Can't move " + plan.name + ".map aside in the maps folder (" + aside.reason()
                             + "). Nothing was changed.");
        return;
    }
    if (const steps::CommandRun copy = copyIntoMaps(platform, plan); !copy) {
        const std::string leftover = removeLeftover(platform, plan.stockMap);
        platform.showMessage(copy.explained(copyFailedSentence(plan) + leftover + " " + stock.putBack()));
        return;
    }
    platform.showMessage("Map successfully replaced" + stock.removeAside());
}

// The copy goes into the maps folder under its own name, the stock map makes
// way, and the copy takes its name; each step waited for, and a failed step
// undoes the ones before it.
void setByCopyAndRename(Platform& platform, const SetPlan& plan, StockMapAside& stock)
{
    const std::string unchanged = " " + plan.name + ".map was not changed.";
    if (const steps::CommandRun copy = copyIntoMaps(platform, plan); !copy) {
        const std::string leftover = removeLeftover(platform, plan.copyInMaps);
        platform.showMessage(copy.explained(copyFailedSentence(plan) + leftover + unchanged));
        return;
    }
    if (auto aside = stock.moveAside(); !aside) {
        const std::string leftover = removeLeftover(platform, plan.copyInMaps);
        platform.showMessage("Can't move " + plan.name + ".map aside in the maps folder (" + aside.reason() + ")."
                             + leftover + unchanged);
        return;
    }
    const steps::CommandRun rename = steps::runAndWait(
        platform, setRenameCommand(plan.mapsFolder, plan.fileTitle, plan.name), WindowStyle::Hidden);
    if (rename.ok() && platform.fileExists(plan.stockMap) && !platform.fileExists(plan.copyInMaps)) {
        platform.showMessage("Map successfully replaced" + stock.removeAside());
        return;
    }
    const std::string leftover = removeLeftover(platform, plan.copyInMaps);
    platform.showMessage(rename.explained("Renaming " + plan.fileTitle + " to " + plan.name + ".map failed." + leftover
                                          + " " + stock.putBack()));
}

} // namespace

void setMap(Platform& platform, const std::string& typedFile, const std::string& name)
{
    const std::string chosenFile = steps::typedFile(platform, typedFile);
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    auto plan = checkSetChoices(platform, chosenFile, *mapsFolder, name);
    if (!plan)
        return;
    StockMapAside stock(platform, plan->stockMap, name);
    if (plan->sameNameAsStock)
        setUnderTheStockName(platform, *plan, stock);
    else
        setByCopyAndRename(platform, *plan, stock);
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
        // Both paths go in double quotes: a quote inside one would end them.
        const std::string editor = withoutSurroundingQuotes(*hexEditor);
        if (editor.find('"') != std::string::npos) {
            platform.showMessage("The hex editor's shortcut \"" + *hexEditor
                                 + "\" holds a double quote inside the path, which cannot be passed to a command. "
                                   "Please set the shortcut again with \"...\".");
            return true;
        }
        if (mapsFolder->find('"') != std::string::npos) {
            platform.showMessage(unquotableFolderMessage(*mapsFolder));
            return true;
        }
        const std::string commandLine =
            hexEditorCommand(editor, platform.spellingOnDisk(*mapsFolder + name + ".map"));
        if (auto command = platform.runCommand(commandLine, WindowStyle::NormalFocus); !command)
            platform.showMessage(steps::couldNotStartMessage("Error, Can't find hex editor",
                                                             steps::programOf(commandLine), command.failure()));
        return true;
    };
    if (run())
        platform.returnToApplicationFolder();
}

} // namespace ozo::maps
