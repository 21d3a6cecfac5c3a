#pragma once
// What must hold before a step runs anything: each gives true, or shows the
// one message that says what does not hold and gives false, so that nothing
// has started when the player reads it.
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace ozo::steps {

// True when the desktop can open files and folders; otherwise says why it
// cannot open `what` (nothing would happen and nothing would be said).
bool requireDesktopOpener(Platform& platform, const std::string& what);

// True when a folder that the program builds an interpreter's command line
// from can be put on it; otherwise the message names the folder.
bool requireCommandFolder(Platform& platform, const std::string& folder);

// True when the map has its backup copy; otherwise says so.
bool requireBackupCopy(Platform& platform, const std::string& name);

// True when none of the maps (full paths, in one folder) is read-only: a
// read-only map is the player's protection, so no step writes it. Otherwise
// one message names the read-only ones and their folder. A map that does
// not exist is not read-only.
bool requireWritableMaps(Platform& platform, const std::vector<std::string>& maps);

// The folders the program writes in: the application folder (backups,
// patches, settings) and the maps folder. When one of them cannot be written,
// as for a game under "Program Files" started without elevation, one message
// names it and says what to do, so that the player does not meet a failure
// at each step instead. Gives false then.
bool checkWritableFolders(Platform& platform);

} // namespace ozo::steps
