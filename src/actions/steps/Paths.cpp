/*
 * Normalizes folder paths and tells whether a file sits directly in a folder, comparing both sides
 * without trailing separators.
 */
#include "actions/steps/Paths.h"

namespace ozo::steps {

std::string withoutTrailingSeparator(PathStyle style, std::string folder)
{
    // The size check keeps a lone root separator.
    while (folder.size() > 1 && isSeparator(style, folder.back()))
        folder.pop_back();
    return folder;
}

bool liesIn(PathStyle style, const std::string& file, const std::string& folder)
{
    return equalsIgnoreCase(withoutTrailingSeparator(style, std::string(parentPath(style, file))),
                            withoutTrailingSeparator(style, folder));
}

} // namespace ozo::steps
