/*
 * Builds the "cmd /c" command lines that run ApplyPPF3 and MakePPF3 from the application folder.
 * Each path argument is a folder fragment spelled with backslashes, turned into the style's
 * separators by nativeFragment, then a file name, passed through commandArgument. The fragments
 * are built once at namespace scope from the appfolders names, so each command function only joins
 * strings.
 */
#include "core/PpfCommands.h"

#include "core/AppFolders.h"
#include "core/Quoting.h"

namespace ozo {

namespace {

// A relative tool argument: the fragment in the style's separators, then the
// name; quoted when it needs it.
std::string toolArgument(PathStyle style, std::string_view windowsFragment, std::string_view name)
{
    const std::string argument = nativeFragment(style, windowsFragment) + std::string(name);
    // Where commandArgument gives no value, the argument is wrapped in double quotes as it stands.
    return commandArgument(argument).value_or("\"" + argument + "\"");
}

// "<folder>\" of the application folder, and "..\maps\" beside it.
std::string inFolder(std::string_view folder) { return std::string(folder) + "\\"; }
// Kept with backslashes; toolArgument converts them on each call, so one constant serves both
// styles.
const std::string mapsFragment = "..\\" + inFolder(appfolders::maps);
const std::string backupFragment = inFolder(appfolders::mapsBackup);

} // namespace

std::string applyPatchCommand(PathStyle style, ppf::PatchMode mode, std::string_view name, std::string_view ppfName)
{
    return std::string("cmd /c ApplyPPF3 ") + ppf::modeLetter(mode) + " "
        + toolArgument(style, mapsFragment, std::string(name) + ".map") + " " + toolArgument(style, mapsFragment, ppfName);
}

std::string testPatchOnBackupCommand(PathStyle style, std::string_view name, std::string_view ppfName)
{
    // Always test mode: ApplyPPF3 checks the patch against the backup copy and writes nothing.
    return "cmd /c ApplyPPF3 " + std::string(1, ppf::modeLetter(ppf::PatchMode::Test)) + " "
        + toolArgument(style, backupFragment, std::string(name) + ".map") + " "
        + toolArgument(style, mapsFragment, ppfName);
}

std::string undoDataPatchCommand(PathStyle style, std::string_view name, std::string_view ppfName)
{
    // The backup copy is the original and the current map the modified file; the new patch is
    // "new" plus the patch's name, in the undo-data folder.
    return "cmd /c MakePPF3 c -u " + toolArgument(style, backupFragment, std::string(name) + ".map") + " "
        + toolArgument(style, mapsFragment, std::string(name) + ".map") + " "
        + toolArgument(style, inFolder(appfolders::ppfForUndoData), "new" + std::string(ppfName));
}

std::string makePatchCommand(PathStyle style, std::string_view name, std::string_view modifiedName,
                             std::string_view outputName)
{
    return "cmd /c MakePPF3 c -u " + toolArgument(style, backupFragment, std::string(name) + ".map") + " "
        + toolArgument(style, inFolder(appfolders::ppf), modifiedName) + " "
        + toolArgument(style, inFolder(appfolders::ppf), std::string(outputName) + ".ppf");
}

} // namespace ozo
