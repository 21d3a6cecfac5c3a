#include "core/PpfCommands.h"

#include "core/Quoting.h"

namespace ozo {

namespace {

// A relative tool argument: the fragment in the style's separators, then the
// name; quoted when it needs it.
std::string toolArgument(PathStyle style, std::string_view windowsFragment, std::string_view name)
{
    const std::string argument = nativeFragment(style, windowsFragment) + std::string(name);
    return commandArgument(argument).value_or("\"" + argument + "\"");
}

} // namespace

std::string applyPatchCommand(PathStyle style, char mode, std::string_view name, std::string_view ppfName)
{
    return std::string("cmd /c ApplyPPF3 ") + mode + " " + toolArgument(style, "..\\maps\\", std::string(name) + ".map")
        + " " + toolArgument(style, "..\\maps\\", ppfName);
}

std::string testPatchOnBackupCommand(PathStyle style, std::string_view name, std::string_view ppfName)
{
    return "cmd /c ApplyPPF3 t " + toolArgument(style, "mapsbackup\\", std::string(name) + ".map") + " "
        + toolArgument(style, "..\\maps\\", ppfName);
}

std::string undoDataPatchCommand(PathStyle style, std::string_view name, std::string_view ppfName)
{
    return "cmd /c MakePPF3 c -u " + toolArgument(style, "mapsbackup\\", std::string(name) + ".map") + " "
        + toolArgument(style, "..\\maps\\", std::string(name) + ".map") + " "
        + toolArgument(style, "PPF\\", "new" + std::string(ppfName));
}

std::string makePatchCommand(PathStyle style, std::string_view name, std::string_view modifiedName,
                             std::string_view outputName)
{
    return "cmd /c MakePPF3 c -u " + toolArgument(style, "mapsbackup\\", std::string(name) + ".map") + " "
        + toolArgument(style, "ppf\\", modifiedName) + " "
        + toolArgument(style, "ppf\\", std::string(outputName) + ".ppf");
}

} // namespace ozo
