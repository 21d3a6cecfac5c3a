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
void removeFile(const std::string& path);
// Puts a file in the place of another in one step, replacing it.
Result<> replaceFile(const std::string& from, const std::string& to);

// A free name for a temporary file beside a file: "<path>.ozo-<process>-<n>.tmp".
std::string temporaryNameBeside(std::string_view path);

// A path of the program's 8-bit text as std::filesystem takes it, and back.
std::filesystem::path toPath(std::string_view text);
std::string fromPath(const std::filesystem::path& path);
unsigned long processId();
// Gives a file another name, never replacing a file of that name (where the
// file system can say so in one step); replace allows it, for a name that
// differs only in case.
Result<> moveFile(const std::string& from, const std::string& to, bool replace);

} // namespace ozo::os::host
