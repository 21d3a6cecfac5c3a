#include "Platform.h"

#include "core/AppPaths.h"
#include "core/SettingText.h"

namespace ozo {

std::string Platform::applicationFile(std::string_view name) const
{
    return ozo::applicationFile(pathStyle(), applicationFolder(), name);
}

bool Platform::enterApplicationFolder()
{
    const std::string folder = applicationFolder();
    return setCurrentDrive(folder) && setCurrentFolder(folder);
}

bool Platform::returnToApplicationFolder()
{
    return setCurrentFolder(applicationFolder());
}

std::optional<std::string> Platform::mapsFolderOrEnd()
{
    auto folder = resolveMapsFolder(pathStyle(), applicationFolder());
    if (!folder) {
        showMessage(notInstalledMessage);
        endProgram();
    }
    return folder;
}

std::optional<std::string> Platform::readSettingFile(std::string_view fileName)
{
    auto text = readFile(applicationFile(fileName));
    if (!text)
        return std::nullopt;
    return settingValueFromText(*text);
}

bool Platform::writeSettingFile(std::string_view fileName, std::string_view value)
{
    return writeFile(applicationFile(fileName), settingFileText(value));
}

} // namespace ozo
