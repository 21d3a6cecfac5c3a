#pragma once
// Reading and writing the one-line settings files of the application folder.
#include "core/PathStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace ozo::os {

// The recorded value of "<application folder>/<file name>": its text less a
// trailing line break. Nothing when the file cannot be read.
std::optional<std::string> readSettingFile(std::string_view applicationFolder, std::string_view fileName);

// Replaces the file's content by the value and CR LF; false when it cannot be
// written.
bool writeSettingFile(std::string_view applicationFolder, std::string_view fileName, std::string_view value);

} // namespace ozo::os
