#include "core/ProgramInfo.h"

namespace ozo {

std::string versionText()
{
    return "Version " + std::to_string(versionMajor) + "." + std::to_string(versionMinor) + "."
        + std::to_string(versionRevision);
}

} // namespace ozo
