#pragma once
// The installation layout: the application folder "ozo" sits inside the game
// folder, next to the game's "maps" folder.
#include "core/PathStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace ozo {

// The message shown (before the program ends) when the application folder is
// not a folder named "ozo" inside the game folder.
inline constexpr const char* notInstalledMessage =
    "Make sure you have installed OZO in [drive]:\\[Halo directory]\\ozo";

// The maps folder for an application folder: when the application folder's
// own name is "ozo" (in any case), its parent followed by "maps" and a
// separator; otherwise nothing (the caller shows notInstalledMessage and ends
// the program).
std::optional<std::string> resolveMapsFolder(PathStyle style, std::string_view applicationFolder);

// "<application folder><sep><name>"
std::string applicationFile(PathStyle style, std::string_view applicationFolder, std::string_view name);

} // namespace ozo
