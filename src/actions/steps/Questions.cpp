/*
 * Asks before overwriting: the Yes/No question comes only when the file already exists.
 */
#include "actions/steps/Questions.h"

namespace ozo::steps {

bool mayReplace(Platform& platform, const std::string& path, const std::string& fileName, const std::string& where)
{
    return !platform.fileExists(path) || platform.askYesNo(fileName + " already exists in " + where + ". Replace it?");
}

} // namespace ozo::steps
