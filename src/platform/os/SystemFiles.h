#pragma once
// What the file functions need of the system, written once per system
// (win32/FileSystem.cpp, posix/FileSystem.cpp); for the OS layer's own files.
#include "core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ozo::os::host {

// The failure a system call reported: its error number (errno on POSIX, the
// last error on Windows) and the system's words for it.
Failure systemFailure(int code);
Failure lastSystemFailure();

// Closes a file handle of ExistingFile or NewFile (a descriptor on POSIX, a
// HANDLE on Windows); a write the system had delayed may fail here.
Result<> closeFile(std::intptr_t handle);
// Flushes what was written to an open file to the disk.
Result<> flushFile(std::intptr_t handle);
// Flushes a folder's entries (a new name put there; "" is the current
// folder) to the disk where the system needs it (POSIX; nothing to do on
// Windows, whose move writes through).
Result<> flushFolder(const std::string& folder);
void removeFile(const std::string& path);
// Puts a file in the place of another in one step, replacing it.
Result<> replaceFile(const std::string& from, const std::string& to);

// A name for a temporary file in the folder of a file:
// "<folder>/.ozo-<process>-<n>.tmp", short whatever the file's name (Files.cpp).
std::string temporaryNameBeside(std::string_view path);
// Removes the temporary files that processes which have ended left in the
// folder of a file (a kill, a power loss): only names of exactly that form
// whose process is gone (Files.cpp).
void removeLeftoverTemporaryFiles(std::string_view path);
// Whether no process of that id runs any more (posix/Files.cpp, win32/Files.cpp).
bool processHasEnded(unsigned long id);

// A path of the program's 8-bit text as std::filesystem takes it, and back.
std::filesystem::path toPath(std::string_view text);
std::string fromPath(const std::filesystem::path& path);
unsigned long processId();
// Gives a file another name, never replacing a file of that name (where the
// file system can say so in one step); replace allows it, for a name that
// differs only in case (on Windows through a name of its own beside it, as
// Wine keeps the old spelling in one move).
Result<> moveFile(const std::string& from, const std::string& to, bool replace);

} // namespace ozo::os::host
