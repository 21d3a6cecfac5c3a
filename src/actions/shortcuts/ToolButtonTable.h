#pragma once
// The buttons of both main windows that start a recorded tool: one row each,
// with everything the window needs to make the button and everything its
// press needs. Adding a tool button is a row here (and its picture, when it
// shows one); the windows make and connect every row of theirs
// (ToolButtons.h). The table and the press need no Qt.
#include "actions/shortcuts/PictureNames.h"
#include "actions/shortcuts/Place.h"

#include <optional>
#include <span>
#include <string_view>

namespace ozo {

class Platform;

namespace shortcuts {

enum class MainWindow { Normal, CE };

struct ToolButton {
    MainWindow window;
    std::string_view frame;   // the frame that holds it, by name
    std::string_view name;    // the button's own name
    std::string_view caption;
    std::optional<icons::Picture> picture; // a tall button with its picture above the caption; a text button without
    controls::Place place;                  // in the frame, in twips
    std::string_view settingFile;           // what it starts: the path recorded in this file
    std::string_view failureMessage;        // shown when that does not start
    bool resetFolder;                       // the application folder is made current afterwards
};

// Every row, the Normal Mode window's first.
std::span<const ToolButton> allToolButtons();

// The row of a window's button; nothing when the button is not a tool button.
const ToolButton* findToolButton(MainWindow window, std::string_view name);

// The press of a tool button: startRecordedTool with the row's file,
// message and folder choice. True when the tool was started.
bool pressToolButton(Platform& platform, const ToolButton& button);

} // namespace shortcuts
} // namespace ozo
