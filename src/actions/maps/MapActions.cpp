#include "actions/maps/MapActions.h"

#include "actions/steps/ChosenFile.h"
#include "actions/steps/CommandWait.h"
#include "actions/steps/Compare.h"
#include "actions/steps/CouldNotStart.h"
#include "actions/steps/Messages.h"
#include "actions/steps/Paths.h"
#include "actions/steps/Questions.h"
#include "actions/steps/Requirements.h"
#include "core/AppFolders.h"
#include "core/AppPaths.h"
#include "core/CommandLines.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/MapNames.h"
#include "core/Quoting.h"
#include "core/SettingFiles.h"
#include "core/Text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ozo::maps {

namespace {

// The maps folder exists; otherwise says so (`nothingDone` tells what did
// not happen) and gives false.
bool requireMapsFolder(Platform& platform, const std::string& mapsFolder, const std::string& nothingDone)
{
    if (platform.folderExists(mapsFolder))
        return true;
    platform.showMessage("Can't find the maps folder \"" + mapsFolder
                         + "\". Make sure you have installed OZO in [Halo directory]\\ozo. " + nothingDone);
    return false;
}

// The maps folder for a step on the map chosen in the window's list; nothing
// when the program ends (it is not installed as "ozo") or, after "Please
// choose the map to <doing>.", when no map is chosen.
std::optional<std::string> mapsFolderForChosenMap(Platform& platform, const std::string& name, const std::string& doing)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return std::nullopt;
    if (name.empty()) {
        platform.showMessage("Please choose the map to " + doing + ".");
        return std::nullopt;
    }
    return mapsFolder;
}

// The file names of the maps ("*.map") in a folder.
std::vector<std::string> mapFilesIn(Platform& platform, const std::string& folder)
{
    return platform.listFiles(folder, "*.map").value_or(std::vector<std::string>{});
}

// The maps folder, when a batch file run from the application folder may
// copy into or out of it; nothing after a message otherwise (`nothingDone`
// tells what did not happen).
std::optional<std::string> batchMapsFolder(Platform& platform, const std::string& nothingDone)
{
    if (!steps::requireCommandFolder(platform, platform.applicationFolder()))
        return std::nullopt;
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder || !requireMapsFolder(platform, *mapsFolder, nothingDone))
        return std::nullopt;
    return mapsFolder;
}

// Runs a companion batch file from the application folder, minimized, and
// waits for it; nothing after its message when it could not start.
std::optional<steps::CommandRun> runBatchFile(Platform& platform, const std::string& commandLine,
                                              const steps::WaitShows& shows)
{
    if (!platform.enterApplicationFolder()) {
        platform.showMessage(steps::unknownErrorMessage);
        return std::nullopt;
    }
    steps::CommandRun run = steps::runAndWait(platform, commandLine, WindowStyle::MinimizedFocus, shows);
    if (run.notStarted) {
        platform.showMessage(std::string(steps::unknownErrorMessage) + "\n" + *run.notStarted);
        return std::nullopt;
    }
    return run;
}

// The copies of the maps of one folder into another, file by file.
std::vector<steps::CopiedFile> copiesOf(PathStyle style, const std::vector<std::string>& maps, const std::string& from,
                                        const std::string& to)
{
    std::vector<steps::CopiedFile> copies;
    for (const std::string& map : maps)
        copies.push_back({joinPath(style, from, map), joinPath(style, to, map)});
    return copies;
}

// What a batch file that copies maps from one folder to another left
// undone: the maps (the files `copies` names in the same order) whose copy
// is missing or not its source by Compare's rule. `what` names the batch
// file's work ("Backing up the maps"), `notDone` introduces the list ("Not
// backed up").
void reportBatchCopies(Platform& platform, const steps::CommandRun& run, const std::string& batchFile,
                       const std::vector<std::string>& maps, const std::vector<steps::CopiedFile>& copies,
                       const std::string& what, const std::string& notDone, const std::string& why)
{
    std::vector<std::string> missed;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (steps::Compare(platform, copies[i].source, copies[i].target) != steps::CompareResult::Same)
            missed.push_back(maps[i]);
    if (missed.empty())
        return; // every copy is in place, whatever the status said
    std::string said = what + " failed";
    if (run.status != 0)
        said += " (" + batchFile + " ended with exit status " + std::to_string(run.status) + ")";
    platform.showMessage(said + ". " + notDone + ": " + joinWith(missed, ", ") + " (" + why + ").");
}

} // namespace

void backupAllMaps(Platform& platform)
{
    const PathStyle style = platform.pathStyle();
    auto mapsFolder = batchMapsFolder(platform, "Nothing was backed up.");
    if (!mapsFolder)
        return;
    const std::vector<std::string> maps = mapFilesIn(platform, *mapsFolder);
    if (maps.empty()) {
        platform.showMessage("The maps folder \"" + *mapsFolder + "\" holds no map to back up. Nothing was backed up.");
        return;
    }
    const std::string backupFolder = platform.applicationFile(appfolders::mapsBackup);
    const std::vector<steps::CopiedFile> copies = copiesOf(style, maps, *mapsFolder, backupFolder);
    // A backup copy that differs from its map is, as a rule, the original
    // of a map patched since: replaced only when the player says so.
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (platform.fileExists(copies[i].target)
            && steps::Compare(platform, copies[i].source, copies[i].target) != steps::CompareResult::Same)
            differing.push_back(maps[i]);
    if (!differing.empty()
        && !platform.askYesNo(
            (differing.size() == 1 ? "The backup copy of " + differing[0] + " differs from its map"
                                   : "The backup copies of " + joinWith(differing, ", ") + " differ from their maps")
            + " (by length or last-modified time). Backing up replaces "
            + (differing.size() == 1 ? "that copy" : "those copies")
            + ", which Restore, Check and the PPF module rely on as the originals, with the maps as they are now. "
              "Back up all maps anyway?"))
        return;
    auto run = runBatchFile(platform, backupAllCommand(style, platform.applicationFolder()),
                            steps::WaitShows::copying("Backing up the maps", copies));
    if (!run)
        return;
    reportBatchCopies(platform, *run, "backup.bat", maps, copies, "Backing up the maps", "Not backed up",
                      "their copies in \"" + backupFolder + "\" are missing or differ from the maps");
}

void restoreAllMaps(Platform& platform)
{
    const PathStyle style = platform.pathStyle();
    auto mapsFolder = batchMapsFolder(platform, "Nothing was restored.");
    if (!mapsFolder)
        return;
    const std::string backupFolder = platform.applicationFile(appfolders::mapsBackup);
    const std::vector<std::string> maps = mapFilesIn(platform, backupFolder);
    if (maps.empty()) {
        platform.showMessage("There is no backup to restore in \"" + backupFolder
                             + "\": use \"Backup All Maps\" first. Nothing was restored.");
        return;
    }
    const std::vector<steps::CopiedFile> copies = copiesOf(style, maps, backupFolder, *mapsFolder);
    std::vector<std::string> targets;
    for (const steps::CopiedFile& copy : copies)
        targets.push_back(copy.target);
    if (!steps::requireWritableMaps(platform, targets))
        return;
    auto run = runBatchFile(platform, restoreAllCommand(style, platform.applicationFolder()),
                            steps::WaitShows::copying("Restoring the maps", copies));
    if (!run)
        return;
    reportBatchCopies(platform, *run, "restore.bat", maps, copies, "Restoring the maps", "Not restored",
                      "these maps are missing or differ from their backup copies");
}

void restoreMap(Platform& platform, const std::string& name)
{
    auto mapsFolder = mapsFolderForChosenMap(platform, name, "restore");
    if (!mapsFolder)
        return;
    if (!steps::requireCommandFolder(platform, platform.applicationFolder())
        || !steps::requireCommandFolder(platform, *mapsFolder))
        return;
    if (!requireMapsFolder(platform, *mapsFolder, name + ".map was not restored.")
        || !steps::requireBackupCopy(platform, name))
        return;
    const std::string map = mapFileIn(platform.pathStyle(), *mapsFolder, name);
    if (!steps::requireWritableMaps(platform, {map}))
        return;
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    const Result<int> copy = steps::startAndWait(
        platform, restoreMapCommand(platform.pathStyle(), platform.applicationFolder(), *mapsFolder, name),
        WindowStyle::NormalFocus,
        steps::WaitShows::copying("Restoring " + name + ".map from its backup copy", {{backup, map}}));
    if (!copy) {
        platform.showMessage("Error, could not start the copy of " + name + ".map (" + copy.reason() + ").");
        return;
    }
    const int status = *copy;
    if (steps::Compare(platform, backup, map) == steps::CompareResult::Same)
        return;
    const std::string why = status != 0 ? steps::whyCopyFailed(platform, backup, map, status)
                                             : "the copy ended without an error, yet the map is not its backup copy";
    platform.showMessage("Restoring " + name + ".map from its backup copy failed (" + why + "). "
                         + (platform.fileExists(map) ? name + ".map is not its backup copy now."
                                                     : "There is no " + name + ".map in the maps folder now."));
}

namespace {

// Why Check cannot compare the map with its backup copy, beginning with
// "Error" and naming what is missing (or is not a regular file); nothing
// when both are there.
std::optional<std::string> checkProblem(Platform& platform, const std::string& name, const std::string& map,
                                        const std::string& backup)
{
    const auto problemWith = [&](const std::string& path, const std::string& missing) -> std::optional<std::string> {
        if (platform.fileExists(path))
            return std::nullopt;
        return platform.pathExists(path) ? "\"" + path + "\" is not a regular file" : missing + " (" + path + ")";
    };
    const auto mapProblem = problemWith(map, "there is no " + name + ".map in the maps folder");
    const auto backupProblem = problemWith(backup, "there is no backup copy of " + name + ".map");
    if (mapProblem && backupProblem)
        return "Error: " + *mapProblem + ", and " + *backupProblem + ".";
    if (mapProblem)
        return "Error: " + *mapProblem + ".";
    if (backupProblem)
        return "Error: " + *backupProblem + (platform.pathExists(backup) ? "." : ". Use \"Backup All Maps\" first.");
    return std::nullopt;
}

} // namespace

void checkMap(Platform& platform, const std::string& name)
{
    auto mapsFolder = mapsFolderForChosenMap(platform, name, "check");
    if (!mapsFolder)
        return;
    const std::string map = mapFileIn(platform.pathStyle(), *mapsFolder, name);
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    if (auto problem = checkProblem(platform, name, map, backup)) {
        platform.showMessage(*problem);
        return;
    }
    // Equal lengths and only the times differ (after Undo, whose write gives
    // the map a new time): the bytes tell.
    const steps::ContentComparison compared = steps::compareWithBytes(platform, map, backup);
    if (compared.result == steps::CompareResult::Error) {
        platform.showMessage(!compared.unqueried.empty()
                                 ? "Error: \"" + compared.unqueried + "\" could not be read."
                                 : "Error: " + name + ".map could not be compared with its backup copy (" + compared.why
                                       + ").");
        return;
    }
    platform.showMessage(name + (compared.result == steps::CompareResult::Differ ? " is modded" : " is original"));
}

void saveMap(Platform& platform, const std::string& name, const std::string& newName)
{
    auto mapsFolder = mapsFolderForChosenMap(platform, name, "save");
    if (!mapsFolder)
        return;
    if (auto problem = plainFileNameProblem(newName)) {
        platform.showMessage("Please type a new name for the map (without \".map\"). " + *problem);
        return;
    }
    if (!steps::requireCommandFolder(platform, platform.applicationFolder())
        || !steps::requireCommandFolder(platform, *mapsFolder))
        return;
    const std::string source = mapFileIn(platform.pathStyle(), *mapsFolder, name);
    if (!platform.fileExists(source)) {
        platform.showMessage(name + ".map is not in the maps folder (" + *mapsFolder + ").");
        return;
    }
    const std::string folder = platform.applicationFile(appfolders::downloadedMaps);
    if (!platform.folderExists(folder)) {
        platform.showMessage("Can't find the folder \"" + folder + "\".");
        return;
    }
    const std::string target = mapFileIn(platform.pathStyle(), folder, newName);
    if (!steps::mayReplace(platform, target, newName + ".map", "\"Downloaded Maps\""))
        return;
    auto copy = platform.runCommand(
        saveMapCommand(platform.pathStyle(), platform.applicationFolder(), *mapsFolder, name, newName),
        WindowStyle::NormalFocus);
    if (!copy)
        platform.showMessage("Error, could not start the copy of " + name + ".map (" + copy.reason() + ").");
}

namespace {

// What "Set" adds to a stock map's name while the map is aside (then "-2",
// "-3" ... when that name is taken).
constexpr const char* asideSuffix = ".ozo-aside";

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
            std::string candidate = m_stockMap + asideSuffix;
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
    SetPlan plan{chosenFile, name, mapsFolder, mapFileIn(style, mapsFolder, name),
                 std::string(lastComponent(style, chosenFile)), {}, false};
    plan.copyInMaps = joinPath(style, mapsFolder, plan.fileTitle);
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
    if (!steps::requireWritableMaps(platform, {plan.stockMap}))
        return std::nullopt;
    return plan;
}

// The copy of the chosen file into the maps folder: the run, and what
// failed and why when the copy is not there (empty when it is).
struct CopyIn {
    steps::CommandRun run;
    std::string failed;
    explicit operator bool() const { return failed.empty(); }
};

// What "Set" is doing, as the busy window says it.
std::string settingWords(const SetPlan& plan)
{
    return "Setting " + plan.fileTitle + " in place of " + plan.name + ".map";
}

// Copies the chosen file into the maps folder under its own name and waits;
// the copy is in when the file is there after a run that ended well.
CopyIn copyIntoMaps(Platform& platform, const SetPlan& plan)
{
    CopyIn copy{steps::runAndWait(platform, setCopyCommand(plan.chosenFile, plan.mapsFolder), WindowStyle::NormalFocus,
                                  steps::WaitShows::copying(settingWords(plan), {{plan.chosenFile, plan.copyInMaps}})),
                {}};
    if (copy.run.ok() && platform.fileExists(plan.copyInMaps))
        return copy;
    copy.failed = "The copy of \"" + plan.chosenFile + "\" into the maps folder failed";
    if (!copy.run.notStarted)
        copy.failed += " (" + (copy.run.status == 0 ? std::string("the copy ended without an error, yet left no file")
                                                    : steps::whyCopyFailed(platform, plan.chosenFile, plan.copyInMaps,
                                                                           copy.run.status))
            + ")";
    copy.failed += ".";
    return copy;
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
    if (const CopyIn copy = copyIntoMaps(platform, plan); !copy) {
        const std::string leftover = removeLeftover(platform, plan.stockMap);
        platform.showMessage(copy.run.explained(copy.failed + leftover + " " + stock.putBack()));
        return;
    }
    // The copy took the chosen file's spelling ("A50.map"); the map keeps
    // the stock map's own ("a50.map").
    std::string spelling;
    const std::string stockTitle = plan.name + ".map";
    if (plan.fileTitle != stockTitle) {
        if (auto renamed = platform.renameFile(plan.copyInMaps, plan.stockMap); !renamed)
            spelling = ". It is named " + plan.fileTitle + " rather than " + stockTitle + " (the rename failed: "
                + renamed.reason() + ")";
    }
    platform.showMessage("Map successfully replaced" + spelling + stock.removeAside());
}

// The copy goes into the maps folder under its own name, the stock map makes
// way, and the copy takes its name; each step waited for, and a failed step
// undoes the ones before it.
void setByCopyAndRename(Platform& platform, const SetPlan& plan, StockMapAside& stock)
{
    const std::string unchanged = " " + plan.name + ".map was not changed.";
    if (const CopyIn copy = copyIntoMaps(platform, plan); !copy) {
        const std::string leftover = removeLeftover(platform, plan.copyInMaps);
        platform.showMessage(copy.run.explained(copy.failed + leftover + unchanged));
        return;
    }
    if (auto aside = stock.moveAside(); !aside) {
        const std::string leftover = removeLeftover(platform, plan.copyInMaps);
        platform.showMessage("Can't move " + plan.name + ".map aside in the maps folder (" + aside.reason() + ")."
                             + leftover + unchanged);
        return;
    }
    const steps::CommandRun rename =
        steps::runAndWait(platform, setRenameCommand(plan.mapsFolder, plan.fileTitle, plan.name), WindowStyle::Hidden,
                          steps::WaitShows::saying(settingWords(plan)));
    // The files tell whether the rename happened: a rename can take place
    // and still end with a failure status.
    if (platform.fileExists(plan.stockMap) && !platform.fileExists(plan.copyInMaps)) {
        platform.showMessage("Map successfully replaced" + stock.removeAside());
        return;
    }
    const std::string why = rename.notStarted ? std::string()
        : rename.status != 0 ? " (the rename ended with exit status " + std::to_string(rename.status) + ")"
                             : " (the rename ended without an error, yet " + plan.fileTitle + " kept its name)";
    const std::string leftover = removeLeftover(platform, plan.copyInMaps);
    platform.showMessage(rename.explained("Renaming " + plan.fileTitle + " to " + plan.name + ".map failed" + why + "."
                                          + leftover + " " + stock.putBack()));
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

namespace {

// A stock map that "Set" renamed aside ("<map>.map.ozo-aside", or with "-N"
// after it): the stock map's file name, and its number (1 without "-N").
struct AsideCopy {
    std::string title; // the aside copy's file name
    std::string stockTitle;
    int number = 1;
};

std::optional<AsideCopy> asideCopyNamed(const std::string& title)
{
    const std::size_t at = title.rfind(asideSuffix);
    if (at == std::string::npos || at < 5 || !equalsIgnoreCase(title.substr(at - 4, 4), ".map"))
        return std::nullopt;
    AsideCopy copy{title, title.substr(0, at), 1};
    const std::string rest = title.substr(at + std::string_view(asideSuffix).size());
    if (rest.empty())
        return copy;
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-'
        || rest.find_first_not_of("0123456789", 1) != std::string::npos || rest[1] == '0')
        return std::nullopt;
    copy.number = std::stoi(rest.substr(1));
    return copy.number >= 2 && copy.number <= 100 ? std::optional<AsideCopy>(copy) : std::nullopt;
}

} // namespace

void putBackMapsKeptAside(Platform& platform)
{
    const PathStyle style = platform.pathStyle();
    const auto mapsFolder = resolveMapsFolder(style, platform.applicationFolder());
    if (!mapsFolder || !platform.folderExists(*mapsFolder))
        return;
    std::vector<AsideCopy> copies;
    for (const std::string& title : platform.listFiles(*mapsFolder, std::string("*.map") + asideSuffix + "*")
                                        .value_or(std::vector<std::string>{}))
        if (auto copy = asideCopyNamed(title))
            copies.push_back(*copy);
    // The first kept aside is, as a rule, the original: it goes back first.
    std::sort(copies.begin(), copies.end(), [](const AsideCopy& a, const AsideCopy& b) {
        const std::string x = asciiLower(a.stockTitle), y = asciiLower(b.stockTitle);
        return x != y ? x < y : a.number < b.number;
    });
    std::vector<std::string> lines;
    for (const AsideCopy& copy : copies) {
        const std::string aside = joinPath(style, *mapsFolder, copy.title);
        const std::string stock = joinPath(style, *mapsFolder, copy.stockTitle);
        if (!platform.fileExists(stock)) {
            if (auto back = platform.renameFile(aside, stock); back)
                lines.push_back(copy.stockTitle + " was missing: it has been put back from " + copy.title + ".");
            else
                lines.push_back(copy.stockTitle + " is missing, and putting it back from " + copy.title
                                + " failed (" + back.reason() + "): rename that file to " + copy.stockTitle + ".");
            continue;
        }
        lines.push_back(copy.title + " is the " + copy.stockTitle + " that was in place before that \"Set\"; "
                        + copy.stockTitle + " is there too, so both were left as they are. Rename " + copy.title
                        + " to " + copy.stockTitle + " (in place of the map there) to undo the \"Set\", or delete it.");
    }
    if (lines.empty())
        return;
    std::string text = "An interrupted \"Set\" left maps aside in the maps folder (" + *mapsFolder + "):";
    for (const std::string& line : lines)
        text += "\n- " + line;
    platform.showMessage(text);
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
            hexEditorCommand(editor, platform.spellingOnDisk(mapFileIn(platform.pathStyle(), *mapsFolder, name)));
        if (auto command = platform.runCommand(commandLine, WindowStyle::NormalFocus); !command)
            platform.showMessage(steps::couldNotStartMessage("Error, Can't find hex editor",
                                                             steps::programOf(commandLine), command.failure()));
        return true;
    };
    if (run())
        platform.returnToApplicationFolder();
}

} // namespace ozo::maps
