#pragma once
// The steps of the main windows' own buttons, written against the platform
// so that they run without widgets.
namespace ozo {

class Platform;

// "Tutorials": makes the application folder current (its drive, then the
// folder) and starts "cmd /c start Tutorials" minimized. When the
// application folder cannot be made current the tutorials are not started
// (a relative "Tutorials" would name the wrong place). When the desktop has
// no opener to show the folder with, or the command cannot start, says so.
void openTutorials(Platform& platform);

// "Open Maps folder": opens the game's maps folder in the file manager.
// When the program is not installed in a folder "ozo" inside the game folder
// the platform shows why and ends the program; a maps folder that no quotes
// make safe on the interpreter's line is refused with a message naming it;
// when the desktop has no opener to show the folder with, says so; when the
// command cannot be started, shows "Error".
void openMapsFolder(Platform& platform);

} // namespace ozo
