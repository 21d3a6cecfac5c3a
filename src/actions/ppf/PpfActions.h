#pragma once
// The steps behind the PPF windows: applying a patch to a stock map, undoing
// it, re-creating a patch with undo data, and making a patch from a modified
// map and the stock map's backup copy. Every step that needs an earlier
// command's result waits for that command and checks it; the first failure
// stops the action with a message that says what failed. Folders that no
// quotes make safe and chosen files named with a wildcard are refused, named,
// before anything runs.
#include "platform/Platform.h"

#include <optional>
#include <string>

namespace ozo::ppf {

// The PPF folder for the apply window's list, or nothing after the message
// "Can't find PPF folder".
std::optional<std::string> ppfListFolder(Platform& platform);

// The maps folder for the make window's list, or nothing after its message.
std::optional<std::string> mapsListFolder(Platform& platform);

// A click in a file list: "<list folder><sep><file name>".
std::string listChoice(Platform& platform, const std::string& listFolder, const std::string& fileName);

// The dialogs of "..." in the apply window and in the make window.
inline const FileDialogRequest patchFileDialog{"PPF (*.ppf)", {"*.ppf"}};
inline const FileDialogRequest modifiedMapFileDialog{"Halo Map file (*.map)", {"*.map"}};

// "Apply" and "Undo": the patch named by the box, applied to (or removed from)
// the map. When the tool's end does not say how far it came (a write that
// failed part-way, a kill), the map is tested with the patch and the message
// says what it holds.
void applyPatch(Platform& platform, const std::string& ppfPath, const std::string& name);
void undoPatch(Platform& platform, const std::string& ppfPath, const std::string& name);

// "Add Undo Data": the map is first replaced by its backup copy, the patch is
// applied to it, and "PPF\new<ppf name>" is made from the backup copy to the
// patched map, with undo data. Nothing changes when the patch does not fit
// the backup copy or the backup copy holds it already; a map that differs
// from its backup copy is replaced only after the player says Yes.
void addUndoData(Platform& platform, const std::string& ppfPath, const std::string& name);

// "Make PPF": "ppf\<output name>.ppf" from the backup copy of the stock map to
// the modified map, with undo data. Silent on success: gives the new patch's
// path then. A modified map that holds the same bytes as the backup copy is
// refused before anything runs.
std::optional<std::string> makePatch(Platform& platform, const std::string& modifiedPath, const std::string& name,
               const std::string& outputName);

} // namespace ozo::ppf
