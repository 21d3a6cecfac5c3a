#pragma once
// The steps behind the shortcut settings windows (loading the recorded paths
// into the boxes, browsing for a file, storing a box in its settings file)
// and behind the tool buttons of both main windows and Form1's game button.
// Written against the platform interface; the windows only read their
// controls, call these and show what they give back.
#include "actions/shortcuts/ShortcutRows.h"

#include "platform/Platform.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ozo::shortcuts {

inline constexpr const char* missingSettingsMessage =
    "Can't find ini files, make sure you have extracted every file in ozo folder";
inline constexpr const char* hexEditorMessage = "Can't find Hex Editor";
inline constexpr const char* browseOffsetsMessage = "Error, Browse for a10.retail.html";
inline constexpr const char* restartMessage = "Please restart OZO!";
inline constexpr const char* haloBatMessage =
    "Can't find file. Make sure you have installed OZO in [halo directory]\\OZO\\";

// --- The settings windows ---

// Loading: the recorded text of every row whose file can be read, by box
// name. A row whose file cannot be read is left out (its box stays as it is)
// and the others are still read; when any is missing, the missing-files
// message is shown once.
std::map<std::string, std::string, std::less<>> loadSettingsRows(Platform& platform,
                                                                  const SettingsWindowLayout& window);

// "Set" of a row: stores the box's text in the row's file and gives the box's
// text afterwards. A tool row stores the text unchanged; the Halo CE row then
// asks for a restart. The offsets row stores only the folder of the chosen
// "a10.retail.html" (and the box shows that folder), or says to browse for
// it and changes nothing. A file that cannot be written is reported, and the
// box keeps its text.
std::string storeRow(Platform& platform, const SettingsRow& row, const std::string& boxText);

// The folder of the offsets pages for a chosen page path: the text up to and
// including the separator in front of the first "a10.retail.html" (any case)
// that follows a separator, in the text's own case; nothing when there is none.
std::optional<std::string> offsetsFolderFromChoice(PathStyle style, std::string_view chosen);

// --- The tool buttons of Form1 and CE (each press: ToolButtonTable.h) ---

// Starts the path recorded in a settings file (its text less the line
// break), as recorded, in a normal focused window. An unreadable file, an
// empty recording or a start that fails shows the failure message and starts
// nothing. With resetFolder, the application folder is made current on its
// own drive afterwards, whatever the outcome (the current drive stays).
// True when the tool was started.
bool startRecordedTool(Platform& platform, std::string_view settingFile, const std::string& failureMessage,
                       bool resetFolder);

// The game button ("Halo") of Form1's Play frame: halo.bat of the application
// folder, minimized, with the application folder current. Then, or after the
// failure message, untickPlayFrame is called (the window unticks its Play
// frame, which locks the frame's buttons again). True when it was started.
bool pressHalo(Platform& platform, const std::function<void()>& untickPlayFrame);

} // namespace ozo::shortcuts
