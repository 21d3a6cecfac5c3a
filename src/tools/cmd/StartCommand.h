#pragma once
// The interpreter's start command.
#include <string>
#include <string_view>

namespace ozo::cmd {

// start ["<title>"] [/D <folder>] [/MIN | /MAX | /B] [/WAIT] <what> [<arguments>]
//
// As on Windows, a first argument in double quotes is the window's title,
// not what is started: start "" "<path>". What follows is started without
// waiting (unless /WAIT): a program or batch file (a .bat, .cmd, .exe or
// .com, or an executable binary or script) with its arguments; any other
// file, or a folder, is opened with the desktop's opener, found as
// "explorer.exe" is; a bare name that is neither is looked up as a program
// (application folder, current folder, system folders, search path).
// Programs are looked up with `applicationFolder` first.
int startCommand(std::string_view arguments, const std::string& applicationFolder);

} // namespace ozo::cmd
