#include "actions/ppf/PpfActions.h"

#include "actions/steps/ChosenFile.h"
#include "actions/steps/CommandWait.h"
#include "actions/steps/Compare.h"
#include "actions/steps/Paths.h"
#include "actions/steps/Questions.h"
#include "actions/steps/Requirements.h"
#include "core/AppFolders.h"
#include "core/CommandLines.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/MapNames.h"
#include "core/PatchKind.h"
#include "core/PpfCommands.h"
#include "core/PpfTools.h"

#include <string>

namespace ozo::ppf {

namespace {

inline constexpr const char* noPpfFolderMessage = "Can't find PPF folder";

// Makes the application folder current (its drive, then the folder), as the
// tools' relative paths need; when it cannot, says so and gives false.
bool enterApplicationFolderOrSay(Platform& platform)
{
    if (platform.enterApplicationFolder())
        return true;
    platform.showMessage("Can't make the application folder current.");
    return false;
}

// --- A file that a tool reads from a folder of its own ---

// The file itself when it already lies in that folder; otherwise a copy is
// put there for the run and removed after it.
struct FileBeside {
    std::string source;   // the chosen file
    std::string name;     // its file name
    std::string inFolder; // "<folder><sep><name>"
    std::string folder;
    std::string what;        // "patch", "modified map"
    std::string folderWords; // "maps folder", "PPF folder"
    bool alreadyThere = false;
};

// Plans the file's place; nothing after a message when the folder holds
// another file of that name, which the copy would overwrite.
std::optional<FileBeside> planFileBeside(Platform& platform, const std::string& source, const std::string& folder,
                                         const std::string& what, const std::string& folderWords)
{
    FileBeside file{source, std::string(lastComponent(platform.pathStyle(), source)), {}, folder, what, folderWords};
    file.inFolder = joinPath(platform.pathStyle(), folder, file.name);
    if (platform.fileExists(file.inFolder)) {
        if (!platform.sameFile(source, file.inFolder)) {
            platform.showMessage("The " + folderWords + " already holds another file named " + file.name
                                 + ", which the copy of the " + what + " would overwrite. Please rename the " + what
                                 + " or move that file.");
            return std::nullopt;
        }
        file.alreadyThere = true;
    }
    return file;
}

// Copies the file into its folder unless it is there already; false after a
// message when the copy fails.
bool putBeside(Platform& platform, const FileBeside& file)
{
    if (file.alreadyThere)
        return true;
    const steps::CommandRun copy = steps::runAndWait(
        platform, copyCommand(file.source, file.folder), WindowStyle::NormalFocus,
        steps::WaitShows::copying("Copying " + file.name + " into the " + file.folderWords,
                                  {{file.source, file.inFolder}}));
    if (copy && platform.fileExists(file.inFolder))
        return true;
    platform.showMessage(
        copy.explained("Copying the " + file.what + " \"" + file.source + "\" into the " + file.folderWords + " failed."));
    return false;
}

// Removes the copy that putBeside made once the tool is done with it. When
// it stays, the sentence that names it and says why, for the message the
// player sees afterwards; empty when it is gone (or was the chosen file).
std::string removeCopy(Platform& platform, const FileBeside& file)
{
    if (file.alreadyThere || !platform.fileExists(file.inFolder))
        return {};
    if (auto removed = platform.deleteFile(file.inFolder); !removed)
        return "The copy of the " + file.what + " \"" + file.inFolder + "\" could not be removed from the "
            + file.folderWords + " (" + removed.reason() + ").";
    return {};
}

// A step's message followed by what it left behind (leftover, from
// removeCopy); either may be empty.
std::string withLeftover(const std::string& message, const std::string& leftover)
{
    if (leftover.empty() || message.empty())
        return message + leftover;
    const char last = message.back();
    return message + (last == '.' || last == '\n' ? " " : ". ") + leftover;
}

// Shows the step's message with what it left behind, when there is anything to say.
void showWithLeftover(Platform& platform, const std::string& message, const std::string& leftover)
{
    if (const std::string text = withLeftover(message, leftover); !text.empty())
        platform.showMessage(text);
}

// A step of Add Undo Data or Make PPF that stopped the action: the message
// to show once the copy for the tool is removed (empty: nothing to say, as
// after a No). Nothing: the step went ahead.
using Stopped = std::optional<std::string>;

// --- How a run of a tool ended, as the player needs to know it ---

// Whether the map was touched at all (the statuses' rows in core/PpfTools).
enum class ToolEnd { Done, NothingToDo, NothingChanged, PartlyWritten, CutShort, NotStarted };

ToolEnd toolEnd(const steps::CommandRun& run)
{
    if (run.notStarted)
        return ToolEnd::NotStarted;
    const StatusRow* row = statusRow(run.status);
    if (!row)
        return ToolEnd::CutShort; // killed, or a status the tools never give
    switch (row->target) {
    case TargetAfter::Done: return ToolEnd::Done;
    case TargetAfter::AlreadyHeld: return ToolEnd::NothingToDo;
    case TargetAfter::AsItWas: return ToolEnd::NothingChanged;
    case TargetAfter::PartlyWritten: return ToolEnd::PartlyWritten;
    case TargetAfter::PartlyHeld: return ToolEnd::NothingChanged; // t only: it writes nothing
    }
    return ToolEnd::CutShort;
}

// What the tools' table of exit statuses says of a run that ended with
// `status`, in the player's words (`why`: ApplyPPF3's column or MakePPF3's);
// nothing when its row does not say.
std::optional<std::string> statusWhy(int status, std::string_view StatusRow::*why)
{
    const StatusRow* row = statusRow(status);
    if (row && !(row->*why).empty())
        return std::string(row->*why);
    return std::nullopt;
}

// Why an ApplyPPF3 run that changed nothing ended, in the player's words.
std::string whyNothingChanged(int status)
{
    return statusWhy(status, &StatusRow::applyWhy).value_or("exit status " + std::to_string(status));
}

// Why a MakePPF3 run that made no patch failed, as " (...)" after the
// sentence; nothing when it could not start or ended well.
std::string whyNoPatch(const steps::CommandRun& make)
{
    if (make.notStarted || make.status == 0)
        return "";
    return " (" + statusWhy(make.status, &StatusRow::makeWhy).value_or("exit status " + std::to_string(make.status))
        + ")";
}

// What the map holds after a run that did not end well, and what the player
// can do about it.
std::string partlyPatchedAdvice(const std::string& name)
{
    return name + ".map is partly patched: apply the patch again to finish, undo it to go back, or use Restore to "
                  "put the map's backup copy back.";
}

// --- What a map holds of a patch, when the run that changed it did not say ---

enum class MapHolds { None, Whole, Part, Unknown };

// The answer of ApplyPPF3 t on the map.
struct Probe {
    steps::CommandRun test;
    MapHolds holds = MapHolds::Unknown;

    // Why the state is unknown, as " (...)" after a sentence; the reason a
    // test that could not start gives follows the whole message (explained).
    std::string unknownWhy() const
    {
        if (test.notStarted)
            return " (the test could not start)";
        if (auto why = statusWhy(test.status, &StatusRow::applyWhy))
            return " (the test found that " + *why + ")";
        return " (the test ended with exit status " + std::to_string(test.status) + ")";
    }
};

// After a write that failed part-way or a run that was killed (or ended with
// a status the tools never give), the tool's status cannot say how far it
// came: the map is tested with the patch (still beside it), which writes
// nothing.
Probe probeMap(Platform& platform, const std::string& name, const std::string& ppfName)
{
    Probe probe{steps::runAndWait(platform, applyPatchCommand(platform.pathStyle(), PatchMode::Test, name, ppfName),
                                  WindowStyle::NormalFocus,
                                  steps::WaitShows::saying("Checking what " + name + ".map holds of " + ppfName))};
    if (probe.test.notStarted)
        return probe;
    switch (static_cast<Status>(probe.test.status)) {
    case Status::Ok: probe.holds = MapHolds::None; break;
    case Status::AlreadyDone: probe.holds = MapHolds::Whole; break;
    case Status::PartlyApplied: probe.holds = MapHolds::Part; break;
    default: break;
    }
    return probe;
}

// What Apply or Undo does, in the player's words: "Applying mod.ppf to
// bloodgulch.map", "Undoing mod.ppf on bloodgulch.map".
std::string applyingWords(PatchMode mode, const std::string& ppfName, const std::string& name)
{
    const bool apply = mode == PatchMode::Apply;
    return std::string(apply ? "Applying " : "Undoing ") + ppfName + (apply ? " to " : " on ") + name + ".map";
}

// The first sentence about a run that did not end well: how it ended.
std::string howItEnded(const std::string& doing, ToolEnd end, int status)
{
    return end == ToolEnd::PartlyWritten ? doing + " stopped part-way (a write failed). "
                                         : doing + " was cut short (exit status " + std::to_string(status) + "). ";
}

// What the map holds after an Apply or Undo that did not end well, as the
// test found it, and what the player can do about it.
std::string mapStateAfterCut(PatchMode mode, const std::string& ppfName, const std::string& name, const Probe& probe)
{
    const std::string map = name + ".map";
    const bool apply = mode == PatchMode::Apply;
    switch (probe.holds) {
    case MapHolds::None:
        return apply ? map + " holds none of " + ppfName + ": it is as it was."
                     : map + " holds none of " + ppfName + " now: the patch is undone.";
    case MapHolds::Whole:
        return apply ? map + " holds the whole of " + ppfName + ": the patch is applied."
                     : map + " still holds the whole of " + ppfName + ": nothing was undone.";
    case MapHolds::Part: return partlyPatchedAdvice(name);
    case MapHolds::Unknown: break;
    }
    return "What " + map + " holds of " + ppfName + " now could not be learned" + probe.unknownWhy()
        + ": it may be partly patched. Apply the patch again to finish, undo it to go back, or use Restore to put "
          "the map's backup copy back.";
}

// Why ApplyPPF3 refused to undo a patch as "not a PPF patch that can do
// this", from the patch's first bytes; nothing when they do not tell (the
// patch is damaged).
std::optional<std::string> whyNoUndoData(Platform& platform, const std::string& patchPath, const std::string& ppfName)
{
    auto start = platform.readFileStart(patchPath, patchKindBytes);
    switch (start ? patchKind(*start) : PatchKind::NotAPatch) {
    case PatchKind::Ppf1: return ppfName + " is a PPF 1.0 patch, and this format holds no undo data";
    case PatchKind::Ppf2: return ppfName + " is a PPF 2.0 patch, and this format holds no undo data";
    case PatchKind::Ppf3WithoutUndoData: return ppfName + " was made without undo data";
    case PatchKind::Ppf3WithUndoData:
    case PatchKind::NotAPatch: break;
    }
    return std::nullopt;
}

// --- The steps of Apply, Undo and Add Undo Data ---

// The patch and the map, checked before anything runs: the map is chosen and
// lies in the maps folder, the patch is a usable file, and its copy beside
// the map is planned.
std::optional<FileBeside> checkPatchAndMap(Platform& platform, const std::string& mapsFolder,
                                           const std::string& ppfPath, const std::string& name)
{
    if (!steps::requireMapAndFile(platform, name, "Please choose the map to patch.", ppfPath, "a PPF")
        || !steps::requireCommandFolder(platform, mapsFolder))
        return std::nullopt;
    const std::string map = mapFileIn(platform.pathStyle(), mapsFolder, name);
    if (!platform.fileExists(map)) {
        platform.showMessage(platform.pathExists(map) ? steps::notARegularFileMessage(map)
                                                      : name + ".map is not in the maps folder (" + mapsFolder + ").");
        return std::nullopt;
    }
    if (!steps::requireWritableMaps(platform, {map}))
        return std::nullopt;
    return planFileBeside(platform, ppfPath, mapsFolder, "patch", "maps folder");
}

// The message after ApplyPPF3 applied (or undid) the patch beside the map;
// after a run that did not say how far it came, the map is tested first.
std::string applyOutcome(Platform& platform, PatchMode mode, const FileBeside& patch, const std::string& name,
                         const steps::CommandRun& run)
{
    const std::string& ppfName = patch.name;
    const bool apply = mode == PatchMode::Apply;
    const std::string doing = applyingWords(mode, ppfName, name);
    const ToolEnd end = toolEnd(run);
    switch (end) {
    case ToolEnd::Done: return apply ? "Patch successfully applied" : "Patch successfully Undone";
    case ToolEnd::NothingToDo:
        return ppfName + (apply ? " is already applied to " : " is already undone on ") + name
            + ".map. Nothing was changed.";
    case ToolEnd::NothingChanged:
        if (!apply && run.status == static_cast<int>(Status::BadPatch))
            if (auto why = whyNoUndoData(platform, patch.inFolder, ppfName))
                return doing + " failed: " + *why + ", so it cannot be undone. The map was left as it was; use "
                                                    "Restore to put its backup copy back.";
        return doing + " failed (" + whyNothingChanged(run.status) + "). The map was left as it was.";
    case ToolEnd::NotStarted: return run.explained(doing + " failed. The map was left as it was.");
    case ToolEnd::PartlyWritten:
    case ToolEnd::CutShort: {
        const Probe probe = probeMap(platform, name, ppfName);
        return probe.test.explained(howItEnded(doing, end, run.status) + mapStateAfterCut(mode, ppfName, name, probe));
    }
    }
    return doing + " failed.";
}

void applyOrUndo(Platform& platform, const std::string& typedPpf, const std::string& name, PatchMode mode)
{
    const std::string ppfPath = steps::typedFile(platform, typedPpf);
    if (!enterApplicationFolderOrSay(platform))
        return;
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    auto patch = checkPatchAndMap(platform, *mapsFolder, ppfPath, name);
    if (!patch || !putBeside(platform, *patch))
        return;
    const steps::CommandRun run =
        steps::runAndWait(platform, applyPatchCommand(platform.pathStyle(), mode, name, patch->name),
                          WindowStyle::NormalFocus, steps::WaitShows::tool(applyingWords(mode, patch->name, name)));
    const std::string outcome = applyOutcome(platform, mode, *patch, name, run);
    showWithLeftover(platform, outcome, removeCopy(platform, *patch));
}

// The PPF folder, or nothing after its message.
std::optional<std::string> ppfFolder(Platform& platform, std::string_view spelling)
{
    std::string folder = platform.applicationFile(spelling);
    if (platform.folderExists(folder))
        return folder;
    platform.showMessage(noPpfFolderMessage);
    return std::nullopt;
}

// Where a new patch goes in the PPF folder: nothing when the folder is
// missing or the player keeps the patch of that name.
std::optional<std::string> newPatchPath(Platform& platform, std::string_view folderSpelling,
                                        const std::string& fileName)
{
    auto folder = ppfFolder(platform, folderSpelling);
    if (!folder)
        return std::nullopt;
    std::string output = joinPath(platform.pathStyle(), *folder, fileName);
    if (!steps::mayReplace(platform, output, fileName, "the PPF folder"))
        return std::nullopt;
    return output;
}

// Tries the patch on the map's backup copy without writing it: goes ahead
// when it would apply; otherwise stops, saying why. A backup copy that holds
// the patch already (made after patching) is no base for undo data.
Stopped patchFitsBackup(Platform& platform, const std::string& name, const std::string& ppfName)
{
    const std::string trying = "Trying " + ppfName + " on the backup copy of " + name + ".map";
    const steps::CommandRun test =
        steps::runAndWait(platform, testPatchOnBackupCommand(platform.pathStyle(), name, ppfName),
                          WindowStyle::NormalFocus, steps::WaitShows::saying(trying));
    const ToolEnd tested = toolEnd(test);
    if (tested == ToolEnd::Done)
        return std::nullopt;
    const std::string backup = "The backup copy of " + name + ".map";
    const std::string noUndoData = ", so no undo data can be made from it. Nothing was changed.";
    if (tested == ToolEnd::NothingToDo)
        return backup + " already holds " + ppfName + noUndoData;
    if (!test.notStarted && test.status == static_cast<int>(Status::PartlyApplied))
        return backup + " already holds part of " + ppfName + noUndoData;
    if (tested == ToolEnd::NothingChanged)
        return ppfName + " does not fit the backup copy of " + name + ".map (" + whyNothingChanged(test.status)
            + "). Nothing was changed.";
    if (tested == ToolEnd::NotStarted)
        return test.explained(trying + " failed. Nothing was changed.");
    return trying + " was cut short (exit status " + std::to_string(test.status) + "). Nothing was changed.";
}

// Asks before a map that differs from its backup copy (by last-modified time
// or length, as Check first judges) is replaced by it; true when it does not
// differ or the player answers Yes.
bool mayReplaceMapByBackup(Platform& platform, const std::string& mapsFolder, const std::string& name,
                           const std::string& ppfName)
{
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    if (steps::Compare(platform, mapFileIn(platform.pathStyle(), mapsFolder, name), backup) == steps::CompareResult::Same)
        return true;
    return platform.askYesNo(name + ".map differs from its backup copy (" + backup + "). Add Undo Data replaces "
                             + name + ".map by its backup copy before it applies " + ppfName + ", so the changes in "
                             + name + ".map will be lost. Replace " + name + ".map by its backup copy?");
}

// The map becomes its backup copy again; stops, saying so, when the copy fails.
Stopped restoreFromBackup(Platform& platform, const std::string& mapsFolder, const std::string& name)
{
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    const steps::CommandRun restore = steps::runAndWait(
        platform, restoreMapCommand(platform.pathStyle(), platform.applicationFolder(), mapsFolder, name),
        WindowStyle::NormalFocus,
        steps::WaitShows::copying("Putting the backup copy of " + name + ".map in its place",
                                  {{backup, mapFileIn(platform.pathStyle(), mapsFolder, name)}}));
    if (restore)
        return std::nullopt;
    const std::string failed = "Copying the backup of " + name + ".map into the maps folder failed.";
    return restore.notStarted ? restore.explained(failed + " " + name + ".map was not changed.")
                              : failed + " " + name + ".map may not be whole now: use Restore to put its backup copy "
                                                      "back.";
}

// What the map that held its backup copy holds after the patch's apply did
// not end well, as the test found it.
std::string restoredMapStateAfterCut(const std::string& name, const std::string& ppfName, const Probe& probe)
{
    const std::string holdsBackup = name + ".map now holds its backup copy";
    switch (probe.holds) {
    case MapHolds::None: return holdsBackup + ", without " + ppfName + ".";
    case MapHolds::Whole:
        return holdsBackup + " with " + ppfName + " applied, but new" + ppfName
            + " was not made: press Add Undo Data again to make it.";
    case MapHolds::Part:
        return holdsBackup + ", partly patched: apply the patch again to finish, or use Restore to put the backup "
                             "copy back whole.";
    case MapHolds::Unknown: break;
    }
    return holdsBackup + "; what it holds of " + ppfName + " could not be learned" + probe.unknownWhy()
        + ": it may be partly patched. Apply the patch again to finish, or use Restore to put the backup copy back "
          "whole.";
}

// Applies the patch to the map that now holds its backup copy; stops, saying
// what the map holds, when it did not end applied.
Stopped applyToRestoredMap(Platform& platform, const std::string& name, const std::string& ppfName)
{
    const std::string applying = applyingWords(PatchMode::Apply, ppfName, name);
    const steps::CommandRun apply =
        steps::runAndWait(platform, applyPatchCommand(platform.pathStyle(), PatchMode::Apply, name, ppfName),
                          WindowStyle::NormalFocus, steps::WaitShows::tool(applying));
    const std::string holdsBackup = name + ".map now holds its backup copy";
    const ToolEnd end = toolEnd(apply);
    switch (end) {
    case ToolEnd::Done:
    case ToolEnd::NothingToDo: return std::nullopt;
    case ToolEnd::NothingChanged:
        return applying + " failed (" + whyNothingChanged(apply.status) + "). " + holdsBackup + ".";
    case ToolEnd::NotStarted: return apply.explained(applying + " failed. " + holdsBackup + ".");
    case ToolEnd::PartlyWritten:
    case ToolEnd::CutShort: break;
    }
    const Probe probe = probeMap(platform, name, ppfName);
    return probe.test.explained(howItEnded(applying, end, apply.status)
                                + restoredMapStateAfterCut(name, ppfName, probe));
}

// Makes "PPF\new<ppf name>" from the backup copy to the patched map; its
// message also names what the run before it left behind (`leftover`).
void makeUndoDataPatch(Platform& platform, const std::string& name, const std::string& ppfName,
                       const std::string& output, const std::string& leftover)
{
    const steps::CommandRun make =
        steps::runAndWait(platform, undoDataPatchCommand(platform.pathStyle(), name, ppfName), WindowStyle::NormalFocus,
                          steps::WaitShows::tool("Making new" + ppfName + ", the undo data of " + ppfName));
    if (!make || !platform.fileExists(output)) {
        showWithLeftover(platform,
                         make.explained("Making new" + ppfName + " in the PPF folder failed. " + name
                                        + ".map now holds its backup copy with " + ppfName + " applied."),
                         leftover);
        return;
    }
    showWithLeftover(platform, "Successfully created to PPF folder in OZO folder", leftover);
}

// --- The steps of Make PPF ---

// True when the modified map differs from the stock map's backup copy;
// otherwise false after a message, since a patch from one to the other
// would change nothing. Files of equal length are compared byte by byte;
// MakePPF3 itself refuses files of different lengths and says so.
bool differsFromBackup(Platform& platform, const std::string& modifiedPath, const std::string& name)
{
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    const auto modified = platform.fileFacts(modifiedPath);
    const auto original = platform.fileFacts(backup);
    if (!modified || !original || modified->length != original->length)
        return true;
    const std::string modifiedName(lastComponent(platform.pathStyle(), modifiedPath));
    const Result<bool> same = platform.sameBytes(modifiedPath, backup);
    if (!same)
        platform.showMessage("Comparing " + modifiedName + " with the backup copy of " + name + ".map failed ("
                             + same.reason() + "). No patch was made.");
    else if (*same)
        platform.showMessage(modifiedName + " holds the same bytes as the backup copy of " + name
                             + ".map, so a patch from one to the other would change nothing. No patch was made.");
    return same && !*same;
}

// The choices of the make window, checked before anything runs.
bool checkMakeChoices(Platform& platform, const std::string& modifiedPath, const std::string& name,
                      const std::string& outputName)
{
    if (!steps::requireMapAndFile(platform, name, "Please choose the stock map that the modified map replaces.",
                                  modifiedPath, "the modified map"))
        return false;
    if (auto problem = plainFileNameProblem(outputName)) {
        platform.showMessage("Please type the name of the PPF to make (without \".ppf\"). " + *problem);
        return false;
    }
    return steps::requireCommandFolder(platform, platform.applicationFolder())
        && steps::requireBackupCopy(platform, name) && differsFromBackup(platform, modifiedPath, name);
}

// Runs MakePPF3 from the backup copy to the modified map beside it; goes
// ahead when the patch was made, else stops, saying why.
Stopped runMakePatch(Platform& platform, const std::string& name, const FileBeside& modified,
                  const std::string& outputName, const std::string& output)
{
    const steps::CommandRun make = steps::runAndWait(
        platform, makePatchCommand(platform.pathStyle(), name, modified.name, outputName), WindowStyle::Hidden,
        steps::WaitShows::tool("Making " + outputName + ".ppf from " + modified.name + " and the backup copy of "
                               + name + ".map"));
    if (make && platform.fileExists(output))
        return std::nullopt;
    return make.explained("Making " + outputName + ".ppf from " + modified.name + " and the backup of " + name
                          + ".map failed" + whyNoPatch(make) + ". No new patch was made.");
}

} // namespace

std::optional<std::string> ppfListFolder(Platform& platform)
{
    return ppfFolder(platform, appfolders::ppf);
}

std::optional<std::string> mapsListFolder(Platform& platform)
{
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return std::nullopt;
    if (!platform.folderExists(*mapsFolder)) {
        platform.showMessage("Can't find Maps folder. Make sure you have installed OZO in [Halo directory]\\ozo");
        return std::nullopt;
    }
    return steps::withoutTrailingSeparator(platform.pathStyle(), *mapsFolder);
}

std::string listChoice(Platform& platform, const std::string& listFolder, const std::string& fileName)
{
    return joinPath(platform.pathStyle(), listFolder, fileName);
}

void applyPatch(Platform& platform, const std::string& ppfPath, const std::string& name)
{
    applyOrUndo(platform, ppfPath, name, PatchMode::Apply);
}

void undoPatch(Platform& platform, const std::string& ppfPath, const std::string& name)
{
    applyOrUndo(platform, ppfPath, name, PatchMode::Undo);
}

void addUndoData(Platform& platform, const std::string& typedPpf, const std::string& name)
{
    const std::string ppfPath = steps::typedFile(platform, typedPpf);
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    auto patch = checkPatchAndMap(platform, *mapsFolder, ppfPath, name);
    if (!patch || !steps::requireCommandFolder(platform, platform.applicationFolder())
        || !steps::requireBackupCopy(platform, name))
        return;
    auto output = newPatchPath(platform, appfolders::ppfForUndoData, "new" + patch->name);
    if (!output || !enterApplicationFolderOrSay(platform) || !putBeside(platform, *patch))
        return;
    // The patch is tried on the backup copy first: the map is replaced by the
    // backup copy only when the patch fits it (and is not in it yet), and
    // only after a Yes when the map differs from it.
    Stopped stopped = patchFitsBackup(platform, name, patch->name);
    if (!stopped && !mayReplaceMapByBackup(platform, *mapsFolder, name, patch->name))
        stopped = std::string(); // the player keeps the map as it is
    if (!stopped)
        stopped = restoreFromBackup(platform, *mapsFolder, name);
    if (!stopped)
        stopped = applyToRestoredMap(platform, name, patch->name);
    const std::string leftover = removeCopy(platform, *patch);
    if (stopped)
        showWithLeftover(platform, *stopped, leftover);
    else
        makeUndoDataPatch(platform, name, patch->name, *output, leftover);
}

std::optional<std::string> makePatch(Platform& platform, const std::string& typedModified, const std::string& name,
                                     const std::string& outputName)
{
    const std::string modifiedPath = steps::typedFile(platform, typedModified);
    if (!enterApplicationFolderOrSay(platform) || !checkMakeChoices(platform, modifiedPath, name, outputName))
        return std::nullopt;
    auto output = newPatchPath(platform, appfolders::ppf, outputName + ".ppf");
    if (!output)
        return std::nullopt;
    auto modified = planFileBeside(platform, modifiedPath, platform.applicationFile(appfolders::ppf), "modified map",
                                   "PPF folder");
    if (!modified || !putBeside(platform, *modified))
        return std::nullopt;
    const Stopped stopped = runMakePatch(platform, name, *modified, outputName, *output);
    // A patch made is not announced: a copy left behind is.
    showWithLeftover(platform, stopped.value_or(std::string()), removeCopy(platform, *modified));
    if (stopped)
        return std::nullopt;
    return output;
}

} // namespace ozo::ppf
