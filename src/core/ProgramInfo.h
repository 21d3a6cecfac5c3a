#pragma once
// The program's title and version, shown by the splash, the About box and
// every message box.
#include <string>

namespace ozo {

inline constexpr const char* programTitle = "OZO";
// The version of project() in the top CMakeLists.txt.
inline constexpr int versionMajor = OZO_VERSION_MAJOR;
inline constexpr int versionMinor = OZO_VERSION_MINOR;
inline constexpr int versionRevision = OZO_VERSION_PATCH;

// "2.0.0"
std::string versionNumber();
// "Version 2.0.0"
std::string versionText();

} // namespace ozo
