/*
 * Runs the patch commands of the PPF windows (apply, undo, adding undo data and making a patch) by
 * checking the player's choices, running the tools' command lines one after another and waiting
 * for each, then turning how each run ended into a message. Apply, Undo and Add Undo Data share
 * one path: checkPatchJob checks the choices and works out where the patch's copy in the maps
 * folder goes, placePatch puts it there, the tool runs, and removeTemporaryCopy deletes the copy
 * again. toolEnd sorts a run's exit status by what it means for the map, and the messages follow
 * that sort. The list-folder functions and listChoice give the windows the folders their file
 * lists show and the full paths of their entries.
 */
#include "gui/ppf/PpfActions.h"

#include "core/CommandLines.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/PpfCommands.h"
#include "gui/steps/Steps.h"
#include "tools/ppf/Status.h"

#include <string>

namespace ozo::ppf {

namespace {

// What Apply, Undo and Add Undo Data work on, checked.
struct PatchJob {
    // Joined to names by plain string concatenation (a map path is mapsFolder + name + ".map"), so
    // it is expected to end with the path separator as mapsFolderOrEnd gives it.
    std::string mapsFolder;
    std::string ppfPath;
    std::string ppfName;   // the file name of the patch actually used
    std::string tempCopy;  // "<maps folder><ppf name>"
    bool usedInPlace = false; // the patch already lies in the maps folder
};

// The checks run in a fixed order: a map is chosen, the patch file is usable, the maps folder is
// usable, the map is there, and the copy's name is free. The first that fails shows its own
// message and gives nullopt, so callers only return.
std::optional<PatchJob> checkPatchJob(Platform& platform, const std::string& mapsFolder, const std::string& ppfPath,
                                      const std::string& name)
{
    if (name.empty()) {
        platform.showMessage("Please choose the map to patch.");
        return std::nullopt;
    }
    if (auto problem = steps::chosenFileProblem(platform, ppfPath, "a PPF")) {
        platform.showMessage(*problem);
        return std::nullopt;
    }
    if (!steps::requireCommandFolder(platform, mapsFolder))
        return std::nullopt;
    // For a folder "F/" and a chosen name "m", this is "F/m.map".
    const std::string map = mapsFolder + name + ".map";
    if (!platform.fileExists(map)) {
        platform.showMessage(name + ".map is not in the maps folder (" + mapsFolder + ").");
        return std::nullopt;
    }
    PatchJob job;
    job.mapsFolder = mapsFolder;
    job.ppfPath = ppfPath;
    // The copy keeps the patch's own file name: for ppfPath "P/x.ppf", ppfName is "x.ppf" and
    // tempCopy is "F/x.ppf".
    job.ppfName = std::string(lastComponent(platform.pathStyle(), ppfPath));
    job.tempCopy = mapsFolder + job.ppfName;
    // A file of that name already in the maps folder is accepted only when it is the patch itself.
    // It is then used in place, never copied over and never deleted afterwards.
    if (platform.fileExists(job.tempCopy)) {
        if (!platform.sameFile(ppfPath, job.tempCopy)) {
            platform.showMessage("The maps folder already holds another file named " + job.ppfName
                                 + ", which the copy of the patch would overwrite. Please rename the patch or move "
                                   "that file.");
            return std::nullopt;
        }
        job.usedInPlace = true;
    }
    return job;
}

// The patch next to the map, where the tool reads it.
bool placePatch(Platform& platform, const PatchJob& job)
{
    // A patch already in the maps folder needs no copy.
    if (job.usedInPlace)
        return true;
    const steps::CommandRun copy =
        steps::runAndWait(platform, copyCommand(job.ppfPath, job.mapsFolder), WindowStyle::NormalFocus);
    // A copy counts only if the command ended well and the file is really there. A command that
    // succeeds without leaving the file is reported as a failure.
    if (copy && platform.fileExists(job.tempCopy))
        return true;
    platform.showMessage(copy.explained("Copying the patch \"" + job.ppfPath + "\" into the maps folder failed."));
    return false;
}

// Only copies that this job made are deleted; a patch used in place is the player's own file and
// stays.
void removeTemporaryCopy(Platform& platform, const PatchJob& job)
{
    if (!job.usedInPlace)
        platform.deleteFile(job.tempCopy);
}

// How a run of ApplyPPF3 ended, as the player needs to know it: whether the
// map was touched at all. The statuses are the tools' own (their usage page).
enum class ToolEnd { Done, NothingToDo, NothingChanged, PartlyWritten, CutShort, NotStarted };

// notStarted is looked at first because the status means nothing when the tool never ran. The
// statuses grouped as NothingChanged are the ones after which the messages say the map was left as
// it was. Any status not listed, including one from a killed run, is taken as CutShort, so the
// player is told the map may be partly patched.
ToolEnd toolEnd(const steps::CommandRun& run)
{
    if (run.notStarted)
        return ToolEnd::NotStarted;
    switch (run.status) {
    case static_cast<int>(Status::Ok): return ToolEnd::Done;
    case static_cast<int>(Status::AlreadyDone): return ToolEnd::NothingToDo;
    case static_cast<int>(Status::PartlyWritten): return ToolEnd::PartlyWritten;
    case static_cast<int>(Status::Usage):
    case static_cast<int>(Status::FileError):
    case static_cast<int>(Status::BadPatch):
    case static_cast<int>(Status::Mismatch):
    case static_cast<int>(Status::NotApplied):
    case static_cast<int>(Status::Declined): return ToolEnd::NothingChanged;
    default: return ToolEnd::CutShort; // killed, or a status the tools never give
    }
}

// Why a run that changed nothing ended, in the player's words.
std::string whyNothingChanged(int status)
{
    // The int is cast back to Status. Values outside the listed cases fall to the default and are
    // shown as a number, for example "exit status n".
    switch (static_cast<Status>(status)) {
    case Status::Usage: return "the tool was started wrongly";
    case Status::FileError: return "a file could not be opened, read or written";
    case Status::BadPatch: return "the file is not a PPF patch that can do this";
    case Status::Mismatch: return "the patch was not made for this map";
    case Status::NotApplied: return "the map does not hold this patch's data";
    case Status::Declined: return "the question was answered no";
    default: return "exit status " + std::to_string(status);
    }
}

// What the map holds after a run that did not end well, and what the player
// can do about it.
std::string partlyPatchedAdvice(const std::string& name)
{
    return name + ".map is partly patched: apply the patch again to finish, undo it to go back, or use Restore to "
                  "put the map's backup copy back.";
}

// mode is 'a' to apply or 'u' to undo; it goes to applyPatchCommand and picks the wording of every
// message. The application folder is made current before any check, and nothing is copied or run
// until checkPatchJob has passed.
void applyOrUndo(Platform& platform, const std::string& typedPpf, const std::string& name, char mode)
{
    const std::string ppfPath = steps::typedFile(platform, typedPpf);
    if (!platform.enterApplicationFolder()) {
        platform.showMessage("Can't make the application folder current.");
        return;
    }
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    auto job = checkPatchJob(platform, *mapsFolder, ppfPath, name);
    if (!job || !placePatch(platform, *job))
        return;
    const steps::CommandRun run = steps::runAndWait(
        platform, applyPatchCommand(platform.pathStyle(), mode, name, job->ppfName), WindowStyle::NormalFocus);
    // For mode 'a', ppfName "x.ppf" and name "m", this gives "Applying x.ppf to m.map"; for 'u' it
    // gives "Undoing x.ppf on m.map".
    const std::string doing = std::string(mode == 'a' ? "Applying " : "Undoing ") + job->ppfName
        + (mode == 'a' ? " to " : " on ") + name + ".map";
    switch (toolEnd(run)) {
    case ToolEnd::Done:
        platform.showMessage(mode == 'a' ? "Patch successfully applied" : "Patch successfully Undone");
        break;
    case ToolEnd::NothingToDo:
        platform.showMessage(job->ppfName + (mode == 'a' ? " is already applied to " : " is already undone on ") + name
                             + ".map. Nothing was changed.");
        break;
    case ToolEnd::NothingChanged:
        platform.showMessage(doing + " failed (" + whyNothingChanged(run.status) + "). The map was left as it was.");
        break;
    case ToolEnd::NotStarted:
        platform.showMessage(run.explained(doing + " failed. The map was left as it was."));
        break;
    case ToolEnd::PartlyWritten:
        platform.showMessage(doing + " stopped part-way (a write failed). " + partlyPatchedAdvice(name));
        break;
    case ToolEnd::CutShort:
        platform.showMessage(doing + " was cut short (exit status " + std::to_string(run.status) + "). "
                             + partlyPatchedAdvice(name));
        break;
    }
    // Reached after every kind of tool end, so the copy goes whatever the message said. The
    // earlier returns all happen before a copy was placed or after placing it failed.
    removeTemporaryCopy(platform, *job);
}

} // namespace

// The folder that the Apply window's list shows. When it is missing, the message is shown here and
// nullopt leaves the list empty.
std::optional<std::string> ppfListFolder(Platform& platform)
{
    const std::string folder = platform.applicationFile("ppf");
    if (!platform.folderExists(folder)) {
        platform.showMessage("Can't find PPF folder");
        return std::nullopt;
    }
    return folder;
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
    // The list keeps the folder without its trailing separator; listChoice joins it back with
    // joinPath, so an entry's path gets exactly one separator.
    return steps::withoutTrailingSeparator(platform.pathStyle(), *mapsFolder);
}

std::string listChoice(Platform& platform, const std::string& listFolder, const std::string& fileName)
{
    return joinPath(platform.pathStyle(), listFolder, fileName);
}

void applyPatch(Platform& platform, const std::string& ppfPath, const std::string& name)
{
    applyOrUndo(platform, ppfPath, name, 'a');
}

void undoPatch(Platform& platform, const std::string& ppfPath, const std::string& name)
{
    applyOrUndo(platform, ppfPath, name, 'u');
}

// Every check (patch job, application folder, backup copy, PPF folder, permission to replace the
// output) runs before any file is touched. After that, the steps are: place the patch copy, try it
// on the backup copy, put the backup copy back as the map, apply the patch, then make "new<ppf
// name>" in the PPF folder. Each failure stops the run with a message that says what state the map
// is left in.
void addUndoData(Platform& platform, const std::string& typedPpf, const std::string& name)
{
    const PathStyle style = platform.pathStyle();
    const std::string ppfPath = steps::typedFile(platform, typedPpf);
    auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder)
        return;
    auto job = checkPatchJob(platform, *mapsFolder, ppfPath, name);
    if (!job)
        return;
    if (!steps::requireCommandFolder(platform, platform.applicationFolder()))
        return;
    if (!steps::requireBackupCopy(platform, name))
        return;
    const std::string ppfFolder = platform.applicationFile("PPF");
    if (!platform.folderExists(ppfFolder)) {
        platform.showMessage("Can't find PPF folder");
        return;
    }
    // For ppfName "x.ppf", the output is "newx.ppf" in the PPF folder, and mayReplace asks before
    // an existing file of that name is replaced.
    const std::string output = joinPath(style, ppfFolder, "new" + job->ppfName);
    if (!steps::mayReplace(platform, output, "new" + job->ppfName, "the PPF folder"))
        return;
    if (!platform.enterApplicationFolder()) {
        platform.showMessage("Can't make the application folder current.");
        return;
    }
    if (!placePatch(platform, *job))
        return;

    // The patch is tried on the backup copy first: the map is replaced by
    // the backup copy only when the patch fits it.
    const steps::CommandRun test =
        steps::runAndWait(platform, testPatchOnBackupCommand(style, name, job->ppfName), WindowStyle::NormalFocus);
    // Done and NothingToDo both count as the patch fitting the backup copy. Any other end removes
    // the copy and stops while the map is still untouched.
    if (const ToolEnd tested = toolEnd(test); tested != ToolEnd::Done && tested != ToolEnd::NothingToDo) {
        removeTemporaryCopy(platform, *job);
        const std::string trying = "Trying " + job->ppfName + " on the backup copy of " + name + ".map";
        if (tested == ToolEnd::NothingChanged)
            platform.showMessage(job->ppfName + " does not fit the backup copy of " + name + ".map ("
                                 + whyNothingChanged(test.status) + "). Nothing was changed.");
        else if (tested == ToolEnd::NotStarted)
            platform.showMessage(test.explained(trying + " failed. Nothing was changed."));
        else
            platform.showMessage(trying + " was cut short (exit status " + std::to_string(test.status)
                                 + "). Nothing was changed.");
        return;
    }

    // The map becomes its backup copy again, then the patch goes on it.
    const steps::CommandRun restore = steps::runAndWait(
        platform, restoreMapCommand(style, platform.applicationFolder(), *mapsFolder, name), WindowStyle::NormalFocus);
    // If the restore never started, the map is unchanged. If it started and failed, the copy may
    // have stopped midway, so the player is pointed to Restore.
    if (!restore) {
        removeTemporaryCopy(platform, *job);
        const std::string failed = "Copying the backup of " + name + ".map into the maps folder failed.";
        platform.showMessage(restore.notStarted ? restore.explained(failed + " " + name + ".map was not changed.")
                                                : failed + " " + name + ".map may not be whole now: use Restore to "
                                                           "put its backup copy back.");
        return;
    }
    const steps::CommandRun apply =
        steps::runAndWait(platform, applyPatchCommand(style, 'a', name, job->ppfName), WindowStyle::NormalFocus);
    removeTemporaryCopy(platform, *job);
    const std::string applying = "Applying " + job->ppfName + " to " + name + ".map";
    const std::string holdsBackup = name + ".map now holds its backup copy";
    // NothingToDo is treated like Done: the map holds the patch either way, so the undo-data patch
    // is still made.
    switch (toolEnd(apply)) {
    case ToolEnd::Done:
    case ToolEnd::NothingToDo: break;
    case ToolEnd::NothingChanged:
        platform.showMessage(applying + " failed (" + whyNothingChanged(apply.status) + "). " + holdsBackup + ".");
        return;
    case ToolEnd::NotStarted: platform.showMessage(apply.explained(applying + " failed. " + holdsBackup + ".")); return;
    case ToolEnd::PartlyWritten:
    case ToolEnd::CutShort:
        platform.showMessage(applying + " stopped part-way. " + holdsBackup + ", partly patched: apply the patch "
                             "again to finish, or use Restore to put the backup copy back whole.");
        return;
    }
    // As with the copies, success needs both a good run and the output file actually being there.
    if (auto make = steps::runAndWait(platform, undoDataPatchCommand(style, name, job->ppfName), WindowStyle::NormalFocus);
        !make || !platform.fileExists(output)) {
        platform.showMessage(make.explained("Making new" + job->ppfName + " in the PPF folder failed. " + holdsBackup
                                            + " with " + job->ppfName + " applied."));
        return;
    }
    platform.showMessage("Successfully created to PPF folder in OZO folder");
}

// Makes outputName + ".ppf" in the ppf folder from the modified map and the backup copy of the
// chosen stock map. The checks all come first and stop with a message. The modified map is copied
// into the ppf folder under its own name unless it already is that file. A patch that is made
// successfully shows no message here.
void makePatch(Platform& platform, const std::string& typedModified, const std::string& name,
               const std::string& outputName)
{
    const PathStyle style = platform.pathStyle();
    const std::string modifiedPath = steps::typedFile(platform, typedModified);
    if (!platform.enterApplicationFolder()) {
        platform.showMessage("Can't make the application folder current.");
        return;
    }
    if (name.empty()) {
        platform.showMessage("Please choose the stock map that the modified map replaces.");
        return;
    }
    if (auto problem = steps::chosenFileProblem(platform, modifiedPath, "the modified map")) {
        platform.showMessage(*problem);
        return;
    }
    if (auto problem = plainFileNameProblem(outputName)) {
        platform.showMessage("Please type the name of the PPF to make (without \".ppf\"). " + *problem);
        return;
    }
    if (!steps::requireCommandFolder(platform, platform.applicationFolder()))
        return;
    if (!steps::requireBackupCopy(platform, name))
        return;
    const std::string ppfFolder = platform.applicationFile("ppf");
    if (!platform.folderExists(ppfFolder)) {
        platform.showMessage("Can't find PPF folder");
        return;
    }
    const std::string output = joinPath(style, ppfFolder, outputName + ".ppf");
    if (!steps::mayReplace(platform, output, outputName + ".ppf", "the PPF folder"))
        return;

    const std::string modifiedName(lastComponent(style, modifiedPath));
    const std::string copyInPpf = joinPath(style, ppfFolder, modifiedName);
    // Works the same way as usedInPlace in checkPatchJob: a file of the same name in the ppf
    // folder must be the modified map itself, and it is then neither copied nor deleted.
    bool usedInPlace = false;
    if (platform.fileExists(copyInPpf)) {
        if (!platform.sameFile(modifiedPath, copyInPpf)) {
            platform.showMessage("The PPF folder already holds another file named " + modifiedName
                                 + ", which the copy of the modified map would overwrite. Please rename the "
                                   "modified map or move that file.");
            return;
        }
        usedInPlace = true;
    }
    if (!usedInPlace) {
        const steps::CommandRun copy =
            steps::runAndWait(platform, copyCommand(modifiedPath, ppfFolder), WindowStyle::NormalFocus);
        if (!copy || !platform.fileExists(copyInPpf)) {
            platform.showMessage(
                copy.explained("Copying the modified map \"" + modifiedPath + "\" into the PPF folder failed."));
            return;
        }
    }
    // This step alone runs with a hidden window; the copies run in a normal, focused one.
    const steps::CommandRun make =
        steps::runAndWait(platform, makePatchCommand(style, name, modifiedName, outputName), WindowStyle::Hidden);
    // Computed before the copy is deleted, so the delete cannot change whether the run counts as
    // made.
    const bool made = make && platform.fileExists(output);
    // The copy is removed whether the patch was made or not, so no modified map is left behind in
    // the ppf folder.
    if (!usedInPlace)
        platform.deleteFile(copyInPpf);
    if (!made) {
        std::string why;
        // When the tool never started, why stays empty because explained gives the reason itself.
        // A run with status 0 that left no file also gets no reason in brackets.
        if (!make.notStarted) {
            if (make.status == static_cast<int>(Status::Mismatch))
                why = " (the modified map and the backup copy differ in size)";
            else if (make.status == static_cast<int>(Status::FileError))
                why = " (a file could not be read or written)";
            else if (make.status != 0)
                why = " (exit status " + std::to_string(make.status) + ")";
        }
        // Shown only on failure: a new patch makes no message here, and the Make window shows the
        // new patch's facts instead.
        platform.showMessage(make.explained("Making " + outputName + ".ppf from " + modifiedName + " and the backup of "
                                            + name + ".map failed" + why + ". No new patch was made."));
    }
}

} // namespace ozo::ppf
