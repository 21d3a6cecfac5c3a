#pragma once
// Questions asked of the player before a step goes ahead.
#include "platform/Platform.h"

#include <string>

namespace ozo::steps {

// True when the file may be written: it does not exist yet, or the player
// answers Yes to replacing it (`where` names its folder for the question).
bool mayReplace(Platform& platform, const std::string& path, const std::string& fileName, const std::string& where);

} // namespace ozo::steps
