/*
 * Platform helpers built on its own primitives. Settings files are application files whose
 * contents pass through the setting text conversions. Both folder moves go to the application
 * folder.
 */
#include "platform/Platform.h"

#include "core/AppPaths.h"
#include "core/PathStyle.h"
#include "core/SettingText.h"
#include "core/Text.h"

namespace ozo {

std::string dialogFilterText(const FileDialogRequest& request)
{
    const std::string patterns = joinWith(request.patterns, " ");
    std::string description = request.description;
    while (!description.empty() && description.back() == ' ')
        description.pop_back();
    const std::string named = "(" + asciiLower(patterns) + ")";
    // A description that already ends in the pattern list, ignoring case, is kept as is: "Exe
    // (*.EXE)" with *.exe stays the same. "HMT " with halomaptools*.exe becomes "HMT
    // (halomaptools*.exe)".
    if (description.size() >= named.size()
        && asciiLower(description.substr(description.size() - named.size())) == named)
        return description;
    return description + " (" + patterns + ")";
}

std::string Platform::applicationFile(std::string_view name) const
{
    return ozo::applicationFile(pathStyle(), applicationFolder(), name);
}

bool Platform::enterApplicationFolder()
{
    const std::string folder = applicationFolder();
    // The drive is set first; if that fails, the folder is not changed.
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
        // Callers still get the empty result should endProgram return.
        showMessage(notInstalledMessage);
        endProgram();
    }
    return folder;
}

Result<std::string> Platform::readSettingFile(std::string_view fileName)
{
    auto text = readFile(applicationFile(fileName));
    if (!text)
        return text.failure();
    return settingValueFromText(*text);
}

Result<> Platform::writeSettingFile(std::string_view fileName, std::string_view value)
{
    return writeFile(applicationFile(fileName), settingFileText(value));
}

} // namespace ozo
