#pragma once
// The folders of the application folder (and the game's maps folder beside
// it), with the spellings the program uses. Names compare without regard to
// case, so "ppf" and "PPF" name the same folder: Make PPF and the apply
// window's list write it one way, Add Undo Data the other, as the batch
// files and the players' own folders have always had it.
#include <string_view>

namespace ozo::appfolders {

// The game's maps, beside the application folder.
inline constexpr std::string_view maps = "maps";
// The backup copies of the stock maps (backup.bat, restore.bat).
inline constexpr std::string_view mapsBackup = "mapsbackup";
// The patches: made by Make PPF, listed by the apply window.
inline constexpr std::string_view ppf = "ppf";
// The same folder as Add Undo Data names it ("PPF\new<patch>").
inline constexpr std::string_view ppfForUndoData = "PPF";
// Maps saved under a new name.
inline constexpr std::string_view downloadedMaps = "Downloaded Maps";
// The Rapid Switch scripts.
inline constexpr std::string_view rapidSwitch = "RapidSwitch";

} // namespace ozo::appfolders
