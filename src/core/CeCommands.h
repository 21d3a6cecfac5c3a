#pragma once
// The Halo CE location and the command lines of CE Mode. CE.ini records the
// full path of the Halo CE program; the CE folder (CEdir) is its folder, and
// every CE command is built from that folder.
#include "core/PathStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace ozo {

// The CE folder recorded in a CE.ini text: the text less its trailing line
// break (and less one pair of double quotes around it) must be a path ending
// in "haloce.exe" (in any case) right after a separator; the folder is
// everything before that separator (a path at the root of a POSIX file system
// gives "/"). Nothing for any other text (empty, another program,
// "haloce.exe" without a folder).
std::optional<std::string> ceFolderFromSettingText(PathStyle style, std::string_view settingText);

// "<CEdir>\maps"
std::string ceMapsFolder(PathStyle style, std::string_view ceFolder);

// cmd /c copy "<map file>" "<CEdir>\maps" /Y
// The caller checks beforehand that neither text holds a double quote or a
// percent sign.
std::string installMapCommand(PathStyle style, std::string_view mapFile, std::string_view ceFolder);

// cmd /c explorer.exe <CEdir>\maps, the folder quoted as openFolderCommand
// quotes it.
std::string openCeMapsFolderCommand(PathStyle style, std::string_view ceFolder);

// "<CEdir>\<program>", quoted by quoteIfSpecial: sapien.exe,
// guerilla.exe, toolrunner.exe and haloce.exe.
std::string ceProgramCommand(PathStyle style, std::string_view ceFolder, std::string_view programFile);

} // namespace ozo
