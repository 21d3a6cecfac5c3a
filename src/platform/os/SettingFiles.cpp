/*
 * Reads and writes one-value setting files in the application folder, building the path in the
 * native style and converting the text through the core setting-text helpers.
 */
#include "SettingFiles.h"

#include "FileSystem.h"

#include "core/AppPaths.h"
#include "core/SettingText.h"

namespace ozo::os {

std::optional<std::string> readSettingFile(std::string_view applicationFolder, std::string_view fileName)
{
    auto text = readWholeFile(applicationFile(nativePathStyle(), applicationFolder, fileName));
    if (!text)
        return std::nullopt;
    return settingValueFromText(*text);
}

bool writeSettingFile(std::string_view applicationFolder, std::string_view fileName, std::string_view value)
{
    return writeWholeFile(applicationFile(nativePathStyle(), applicationFolder, fileName), settingFileText(value));
}

} // namespace ozo::os
