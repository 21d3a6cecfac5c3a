#pragma once
// Folders as the handlers compare and name them.
#include "core/PathStyle.h"

#include <string>

namespace ozo::steps {

// The folder without trailing separators.
std::string withoutTrailingSeparator(PathStyle style, std::string folder);

// Whether the file lies directly in the folder (names compare without regard to case).
bool liesIn(PathStyle style, const std::string& file, const std::string& folder);

} // namespace ozo::steps
