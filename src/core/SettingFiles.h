#pragma once
// The settings files of the application folder, one per recorded tool or
// folder: each holds one line, the path. Names compare without regard to
// case; these are the spellings a new file gets.
#include <string_view>

namespace ozo::settingfiles {

// Normal Mode
inline constexpr std::string_view hmt = "HMT.ini";
inline constexpr std::string_view sparkEdit = "SparkEdit.ini";
inline constexpr std::string_view hht = "hht.ini";
inline constexpr std::string_view offsets = "Offsets.ini"; // a folder, ending with a separator
inline constexpr std::string_view hmmm = "Hmmm.ini";
inline constexpr std::string_view bspRemover = "BSPRem.ini";
inline constexpr std::string_view hexEditor = "Hex.ini";
inline constexpr std::string_view sentinel = "Sentinel.ini"; // both modes
inline constexpr std::string_view program1 = "Prog1.ini";
inline constexpr std::string_view program2 = "Prog2.ini";
// CE Mode
inline constexpr std::string_view haloCe = "CE.ini";
inline constexpr std::string_view max3d = "3DMax.ini";
inline constexpr std::string_view ceSpy = "CEspy.ini";
inline constexpr std::string_view terraEdit = "TerraEdit.ini";
inline constexpr std::string_view ceProgram1 = "Prog3.ini";
inline constexpr std::string_view ceProgram2 = "Prog4.ini";

} // namespace ozo::settingfiles
