#pragma once
// The steps behind the Rapid Switch frame of the Normal Mode window (the
// script list and its edit-mode toggle) and behind the two buttons that serve
// the BSP remover ("Edit mapnames", "Remove BSP"). Written against the
// platform interface; the window only reads its controls and calls these.
#include "platform/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace ozo::rapidswitch {

inline constexpr const char* scriptPattern = "*.vbs";
inline constexpr const char* noRapidSwitchFolderMessage = "Error, can't find rapidswitch folder";
inline constexpr const char* editMapnamesErrorMessage =
    "Error, Make sure you have set the BSP Remover shorcut and created a mapnames.ini file.";

struct ScriptList {
    std::string folder;             // the list's folder, "<application folder>\RapidSwitch"
    std::vector<std::string> names; // the scripts' file names, without folder, sorted
};

// The script list as the window loads: every file of the RapidSwitch folder
// whose name matches "*.vbs" (in any case). When the folder cannot be read,
// shows "Error, can't find rapidswitch folder" and gives nothing; the window
// then opens with an empty list.
std::optional<ScriptList> listScripts(Platform& platform);

// A double click on a script of the list: runs it with wscript, or opens it
// in notepad while edit mode is on, in a normal window with the RapidSwitch
// folder current; afterwards the application folder is current again. A
// script whose path holds a double quote (which would end the quotes around
// it; wscript and notepad are started directly, so a percent sign is taken as
// written), or a script that is gone, gets a message and nothing is started. An empty name (a double click beside the
// entries) does nothing.
void runScript(Platform& platform, const std::string& listFolder, const std::string& fileName, bool editMode);

// "Edit mapnames": creates "<maps folder>mapnames.ini" holding the line
// "Maps" when it does not exist yet (an existing list is kept), waits until
// it is written, then has the interpreter open it. The current folder is not
// changed.
void editMapnames(Platform& platform);

// "Remove BSP": starts the command line recorded in BSPRem.ini in a normal
// window with the maps folder current; afterwards the application folder is
// current again. An empty or missing recording asks for the shortcut; a maps
// folder that cannot be made current is named.
void removeBsp(Platform& platform);

} // namespace ozo::rapidswitch
