#include "gui/ppf/PpfActions.h"

#include "core/CommandLines.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/PpfCommands.h"
#include "gui/steps/Steps.h"

namespace ozo::ppf {

namespace {

// What Apply, Undo and Add Undo Data work on, checked.
struct PatchJob {
    std::string mapsFolder;
    std::string ppfPath;
    std::string ppfName;   // the file name of the patch actually used
    std::string tempCopy;  // "<maps folder><ppf name>"
    bool usedInPlace = false; // the patch already lies in the maps folder
};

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
    const std::string map = mapsFolder + name + ".map";
    if (!platform.fileExists(map)) {
        platform.showMessage(name + ".map is not in the maps folder (" + mapsFolder + ").");
        return std::nullopt;
    }
    PatchJob job;
    job.mapsFolder = mapsFolder;
    job.ppfPath = ppfPath;
    job.ppfName = std::string(lastComponent(platform.pathStyle(), ppfPath));
    job.tempCopy = mapsFolder + job.ppfName;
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
    if (job.usedInPlace)
        return true;
    const steps::CommandRun copy =
        steps::runAndWait(platform, copyCommand(job.ppfPath, job.mapsFolder), WindowStyle::NormalFocus);
    if (copy && platform.fileExists(job.tempCopy))
        return true;
    platform.showMessage(copy.explained("Copying the patch \"" + job.ppfPath + "\" into the maps folder failed."));
    return false;
}

void removeTemporaryCopy(Platform& platform, const PatchJob& job)
{
    if (!job.usedInPlace)
        platform.deleteFile(job.tempCopy);
}

void applyOrUndo(Platform& platform, const std::string& ppfPath, const std::string& name, char mode)
{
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
    if (run)
        platform.showMessage(mode == 'a' ? "Patch successfully applied" : "Patch successfully Undone");
    else
        platform.showMessage(run.explained(std::string(mode == 'a' ? "Applying " : "Undoing ") + job->ppfName
                                           + (mode == 'a' ? " to " : " on ") + name
                                           + ".map failed. The map was left as it was."));
    removeTemporaryCopy(platform, *job);
}

} // namespace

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

void addUndoData(Platform& platform, const std::string& ppfPath, const std::string& name)
{
    const PathStyle style = platform.pathStyle();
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
    const std::string output = joinPath(style, ppfFolder, "new" + job->ppfName);
    if (!steps::mayReplace(platform, output, "new" + job->ppfName, "the PPF folder"))
        return;

    // The map becomes its backup copy again, then the patch goes on it.
    if (auto restore = steps::runAndWait(
            platform, restoreMapCommand(style, platform.applicationFolder(), *mapsFolder, name), WindowStyle::NormalFocus);
        !restore) {
        platform.showMessage(restore.explained("Copying the backup of " + name + ".map into the maps folder failed."));
        return;
    }
    if (!platform.enterApplicationFolder()) {
        platform.showMessage("Can't make the application folder current.");
        return;
    }
    if (!placePatch(platform, *job))
        return;
    const steps::CommandRun apply =
        steps::runAndWait(platform, applyPatchCommand(style, 'a', name, job->ppfName), WindowStyle::NormalFocus);
    removeTemporaryCopy(platform, *job);
    if (!apply) {
        platform.showMessage(apply.explained("Applying " + job->ppfName + " to " + name + ".map failed."));
        return;
    }
    if (auto make = steps::runAndWait(platform, undoDataPatchCommand(style, name, job->ppfName), WindowStyle::NormalFocus);
        !make || !platform.fileExists(output)) {
        platform.showMessage(make.explained("Making new" + job->ppfName + " in the PPF folder failed."));
        return;
    }
    platform.showMessage("Successfully created to PPF folder in OZO folder");
}

void makePatch(Platform& platform, const std::string& modifiedPath, const std::string& name,
               const std::string& outputName)
{
    const PathStyle style = platform.pathStyle();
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
    const steps::CommandRun make =
        steps::runAndWait(platform, makePatchCommand(style, name, modifiedName, outputName), WindowStyle::Hidden);
    const bool made = make && platform.fileExists(output);
    if (!usedInPlace)
        platform.deleteFile(copyInPpf);
    if (!made)
        platform.showMessage(make.explained("Making " + outputName + ".ppf from " + modifiedName
                                            + " and the backup of " + name + ".map failed."));
}

} // namespace ozo::ppf
