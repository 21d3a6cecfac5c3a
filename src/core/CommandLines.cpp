/*
 * Builds the fixed command lines of the application frame. The batch files are joined to the
 * application folder by applicationFile and quoted by quoteIfSpecial, while copyCommand puts plain
 * double quotes around both paths exactly as given.
 */
#include "core/CommandLines.h"

#include "core/AppPaths.h"
#include "core/Quoting.h"

namespace ozo {

std::string backupAllCommand(PathStyle style, std::string_view applicationFolder)
{
    return quoteIfSpecial(applicationFile(style, applicationFolder, "backup.bat"));
}

std::string restoreAllCommand(PathStyle style, std::string_view applicationFolder)
{
    return quoteIfSpecial(applicationFile(style, applicationFolder, "restore.bat"));
}

std::string haloCommand(PathStyle style, std::string_view applicationFolder)
{
    return quoteIfSpecial(applicationFile(style, applicationFolder, "halo.bat"));
}

std::string openFolderCommand(std::string_view folder)
{
    return "cmd /c explorer.exe " + quoteIfSpecial(folder);
}

std::string tutorialsCommand()
{
    // No path is given here: "Tutorials" is found relative to the current folder, which the caller
    // must set first.
    return "cmd /c start Tutorials";
}

std::string copyCommand(std::string_view source, std::string_view target)
{
    return "cmd /c copy \"" + std::string(source) + "\" \"" + std::string(target) + "\" /Y";
}

} // namespace ozo
