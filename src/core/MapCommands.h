#pragma once
// Command lines of map maintenance: restoring one map, saving a map under a
// new name, setting a chosen file in place of a stock map, opening a map in
// the hex editor. Paths in double quotes are handed over whole; the callers
// check beforehand that no text from a window holds a double quote or a
// percent sign.
#include "core/PathStyle.h"

#include <string>
#include <string_view>

namespace ozo {

// The rule of Check: two files differ when their last-modified times differ
// (in whole seconds) or, with equal times, when their lengths differ.
// Contents are not read here; Check itself then compares the bytes of files
// whose lengths agree and whose times alone differ.
bool filesDiffer(long long modifiedSeconds1, unsigned long long length1, long long modifiedSeconds2,
                 unsigned long long length2);

// "<application folder>\mapsbackup\<name>.map", as Check names the backup copy.
std::string backupCopyPath(PathStyle style, std::string_view applicationFolder, std::string_view name);

// R1: cmd /c copy "<application folder>\Mapsbackup\<name>.map" "<maps folder>" /Y
std::string restoreMapCommand(PathStyle style, std::string_view applicationFolder, std::string_view mapsFolder,
                              std::string_view name);

// S1: cmd /c copy "<maps folder><name>.map" "<application folder>\Downloaded Maps\<new name>.map" /Y
std::string saveMapCommand(PathStyle style, std::string_view applicationFolder, std::string_view mapsFolder,
                           std::string_view name, std::string_view newName);

// S2: cmd /c copy "<chosen file>" "<maps folder>" /Y
std::string setCopyCommand(std::string_view chosenFile, std::string_view mapsFolder);

// S3: cmd /c ren "<maps folder><file title>" "<name>.map"
std::string setRenameCommand(std::string_view mapsFolder, std::string_view fileTitle, std::string_view name);

// H1: "<hex editor>" "<map file>", the map file being "<maps folder><name>.map".
// The recorded editor loses one pair of surrounding quotes first (a path
// recorded in quotes would otherwise be quoted twice); the caller refuses an
// editor or a map path that still holds a double quote.
std::string hexEditorCommand(std::string_view hexEditor, std::string_view mapFile);

} // namespace ozo
