/*
 * Derives paths from the application folder: the game's maps folder beside it, accepted only when
 * the folder's own last component is "ozo", and files inside the application folder, all through
 * the PathStyle helpers.
 */
#include "core/AppPaths.h"

#include "core/AppFolders.h"

namespace ozo {

std::optional<std::string> resolveMapsFolder(PathStyle style, std::string_view applicationFolder)
{
    // Trailing separators go first so that the last component is "ozo" even with a separator after
    // it; one character is kept, so "/" stays "/". Example: "C:\Halo\ozo\" gives "C:\Halo\maps\".
    std::string_view folder = applicationFolder;
    while (folder.size() > 1 && isSeparator(style, folder.back()))
        folder.remove_suffix(1);
    if (!equalsIgnoreCase(lastComponent(style, folder), "ozo"))
        return std::nullopt;
    std::string_view gameFolder = parentPath(style, folder);
    if (gameFolder.empty() && !folder.empty() && isSeparator(style, folder.front())) {
        // "/ozo": the game folder is the root itself.
        return std::string(1, separator(style)) + std::string(appfolders::maps) + separator(style);
    }
    if (gameFolder.empty())
        return std::nullopt;
    std::string result(gameFolder);
    result += separator(style);
    result += appfolders::maps;
    result += separator(style);
    return result;
}

std::string applicationFile(PathStyle style, std::string_view applicationFolder, std::string_view name)
{
    return joinPath(style, applicationFolder, name);
}

} // namespace ozo
