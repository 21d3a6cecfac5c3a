#pragma once
// The text rules of the one-line settings files: a recorded path followed by
// CR LF, one file per shortcut in the application folder.
#include <array>
#include <string>
#include <string_view>

namespace ozo {

// The recorded value of a settings file's text: the text less a trailing line
// break (CR LF, a lone LF or a lone CR). A text without a line break is taken
// whole. An empty value means "not set".
std::string settingValueFromText(std::string_view fileText);

// The text written for a value: the value followed by CR LF.
std::string settingFileText(std::string_view value);

// The sixteen settings files, as their readers name them.
extern const std::array<std::string_view, 16> settingFileNames;

} // namespace ozo
