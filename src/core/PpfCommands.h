#pragma once
// Command lines that start the PPF companion tools from the application
// folder. The tools name the maps folder "..\maps\" and the backup and PPF
// folders "mapsbackup\" and "PPF\"/"ppf\", relative to the application
// folder. A tool argument is quoted by quoteIfSpecial so that it reaches the
// tool whole; the callers refuse names holding a double quote, a percent
// sign or a wildcard beforehand.
#include "core/PathStyle.h"
#include "core/PpfTools.h"

#include <string>
#include <string_view>

namespace ozo {

// C2 / C3: cmd /c ApplyPPF3 a|u ..\maps\<name>.map ..\maps\<ppf name>
std::string applyPatchCommand(PathStyle style, ppf::PatchMode mode, std::string_view name, std::string_view ppfName);

// The check before Add Undo Data changes the map: the patch tried on the
// map's backup copy without writing it.
// cmd /c ApplyPPF3 t mapsbackup\<name>.map ..\maps\<ppf name>
std::string testPatchOnBackupCommand(PathStyle style, std::string_view name, std::string_view ppfName);

// C5: cmd /c MakePPF3 c -u mapsbackup\<name>.map ..\maps\<name>.map PPF\new<ppf name>
std::string undoDataPatchCommand(PathStyle style, std::string_view name, std::string_view ppfName);

// M2: cmd /c MakePPF3 c -u mapsbackup\<name>.map ppf\<modified name> ppf\<output name>.ppf
std::string makePatchCommand(PathStyle style, std::string_view name, std::string_view modifiedName,
                             std::string_view outputName);

} // namespace ozo
