#pragma once
// The program's title and version, shown by the splash, the About box and
// every message box.
#include <string>

namespace ozo {

inline constexpr const char* programTitle = "OZO";
inline constexpr int versionMajor = 2;
inline constexpr int versionMinor = 0;
inline constexpr int versionRevision = 0;

// "Version 2.0.0"
std::string versionText();

} // namespace ozo
