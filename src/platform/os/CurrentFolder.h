#pragma once
// The process's current drive and current folder.
#include <string>
#include <string_view>

namespace ozo::os {

std::string currentFolder();

// Makes the drive named by the path's first character current (Windows).
// Where there are no drives this does nothing and succeeds.
bool setCurrentDrive(std::string_view path);

// Makes the folder current on its own drive, without changing the current
// drive. Fails when the folder does not exist.
bool setCurrentFolder(std::string_view path);

} // namespace ozo::os
