#pragma once
// What the file functions need of the system, written once per system
// (win32/FileSystem.cpp, posix/FileSystem.cpp); for the OS layer's own files.
#include <filesystem>
#include <string>
#include <string_view>

namespace ozo::os::host {

// A path of the program's 8-bit text as std::filesystem takes it, and back.
std::filesystem::path toPath(std::string_view text);
std::string fromPath(const std::filesystem::path& path);
unsigned long processId();
// Puts a file in the place of another in one step, replacing it.
bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives a file a name that is free (the caller has looked).
bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace ozo::os::host
