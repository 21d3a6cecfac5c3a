/*
 * Formats the three version constants as dotted text, both plain and with a "Version" prefix.
 */
#include "core/ProgramInfo.h"

namespace ozo {

std::string versionNumber()
{
    return std::to_string(versionMajor) + "." + std::to_string(versionMinor) + "." + std::to_string(versionRevision);
}

std::string versionText() { return "Version " + versionNumber(); }

} // namespace ozo
