#pragma once
// The steps behind the CE Mode window: reading the Halo CE location when the
// window is created, picking and installing a map into the Halo CE maps
// folder, opening that folder, starting the editing programs (Sapien,
// Guerilla, Toolrunner) and starting Halo CE. Every step works from CEdir,
// the Halo CE folder, which the window keeps from its creation on. Written
// against the platform interface; the window reads its controls, calls these
// and shows what they give back.
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace ozo::ce {

inline constexpr const char* setCeLocationMessage = "Please set ce location";
inline constexpr const char* installedMessage = "Map successfully installed";
inline constexpr const char* hekMessage = "Make sure you downloaded and installed HEK in Halo CE directory.";
inline constexpr const char* toolrunnerMessage =
    "Make sure you downloaded and installed toolrunner in Halo CE directory.";
inline constexpr const char* openMapsFolderMessage = "Error, Make sure you have set Halo CE location";
inline constexpr const char* haloCeMessage = "Can't find file. Make sure you have set Halo CE location.";

// The window's load: CEdir from CE.ini. When CE.ini is missing or does not
// hold the path of haloce.exe, shows "Please set ce location" and gives an
// empty CEdir (the handlers below then refuse to start anything).
std::string loadCEdir(Platform& platform);

// "Set" (Command5): copies the chosen map into "<CEdir>\maps" and waits for
// the copy; "Map successfully installed" only once the map is there,
// otherwise a message that says what is wrong. A map of the same name already
// in that folder is replaced only when the player answers Yes (No installs
// nothing). True when installed.
bool installMap(Platform& platform, const std::string& CEdir, const std::string& mapFile);

// "Open Maps folder" (Command20): the file manager on "<CEdir>\maps". A CE
// folder that no quotes make safe on the interpreter's line is refused with
// a message naming it.
bool openMapsFolder(Platform& platform, const std::string& CEdir);

enum class EditingProgram {
    Sapien,     // Command12
    Guerilla,   // Command8
    Toolrunner, // Command15
};

// "Sapien", "Guerilla", "Toolrunner": the program in the Halo CE folder, in a
// normal focused window; the current folder stays as it is. A CE folder
// holding a double quote is refused with a message naming it.
bool startEditingProgram(Platform& platform, const std::string& CEdir, EditingProgram program);

// "Halo CE" (Halo, in the Play frame): haloce.exe, minimized, with the Halo
// CE folder (and its drive) current; then the application folder becomes
// current again and untickPlayFrame is called, after a failure too (the
// window unticks its Play frame, which locks the frame's buttons again).
bool playHaloCe(Platform& platform, const std::string& CEdir, const std::function<void()>& untickPlayFrame);

} // namespace ozo::ce
