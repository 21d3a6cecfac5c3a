#pragma once
// The steps behind the map maintenance buttons: backup and restore of all
// maps, restoring one map, checking a map against its backup, saving a stock
// map under a new name, setting a chosen file in place of a stock map and
// opening a map in the hex editor. Written against the platform interface;
// the windows only read their controls and call these. A step whose
// interpreter line would hold the application or maps folder refuses a
// folder that no quotes make safe, and a chosen file named with a wildcard,
// with a message naming it before anything runs.
#include "platform/Platform.h"

#include <string>

namespace ozo::maps {

// "Backup All Maps": backup.bat, minimized, from the application folder,
// waited for. When a backup copy differs from its map (by length or time, as
// Check judges), asks first, naming those maps; No runs nothing. Afterwards
// every map must have its copy, the same by length and time: the maps that
// have not are named.
void backupAllMaps(Platform& platform);
// "Restore All Maps": restore.bat, minimized, from the application folder,
// waited for; refused before it runs when a map it would replace is
// read-only. Afterwards every map must be its backup copy by length and
// time: the maps that are not are named.
void restoreAllMaps(Platform& platform);

// "Restore": the backup copy of the map back into the maps folder, waited
// for; a read-only map is refused, and a copy that did not leave the map as
// its backup copy is reported with the reason.
void restoreMap(Platform& platform, const std::string& name);

// "Check": "<name> is modded" or "<name> is original". Where the lengths
// agree and only the times differ, the bytes decide. A missing map or backup
// copy gives a message that begins with "Error" and names what is missing.
void checkMap(Platform& platform, const std::string& name);

// "Save" of the Save window: a copy of the stock map under a new name in the
// Downloaded Maps folder.
void saveMap(Platform& platform, const std::string& name, const std::string& newName);

// "Set" of the Set window: the chosen file takes the stock map's place. The
// stock map is never lost: it is renamed aside (under a name no file has)
// before its name is taken, removed only once the chosen file stands under
// that name, and renamed back when a step fails. Every step is checked (a
// rename by the files it leaves, not only by its status), and the message
// says what failed and why and what the maps folder holds afterwards. A
// read-only stock map is refused before anything moves; the map that takes
// its place has the stock map's name exactly ("a50.map", also for a chosen
// "A50.map").
void setMap(Platform& platform, const std::string& chosenFile, const std::string& name);

// At start-up: the stock maps that an interrupted "Set" left aside in the
// maps folder ("<map>.map.ozo-aside", "-2", ...). One whose stock map is
// missing is renamed back; one whose stock map is there is left alone. One
// message names them all, where they are and what they are; nothing is said
// when there are none (or no maps folder).
void putBackMapsKeptAside(Platform& platform);

// "Open": the map in the recorded hex editor.
void openMapInHexEditor(Platform& platform, const std::string& name);

} // namespace ozo::maps
