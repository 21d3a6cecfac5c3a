// The current drive and folder on Windows, one current folder per drive.
#include "platform/os/CurrentFolder.h"

#include "platform/os/FileSystem.h"

#include <windows.h>

namespace ozo::os {

// Windows keeps one current folder per drive: the folder of the current drive
// is the process's current folder, and the folder of every other drive lives
// in a hidden environment variable "=D:" that the path functions read when a
// path names only a drive ("D:"), and that started programs inherit. Not
// every C runtime keeps those variables up to date (the one that MinGW
// programs use does not), so this file keeps them itself. Paths are 8-bit
// text in the ANSI code page, hence the A functions.

namespace {

char driveLetter(std::string_view path)
{
    if (path.size() >= 2 && path[1] == ':') {
        char c = path[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            return c;
    }
    return 0;
}

// The path made absolute against the current folders, as Windows does it.
std::string fullPath(const std::string& path)
{
    DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string full(size, '\0');
    DWORD n = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size)
        return {};
    full.resize(n);
    return full;
}

// Records the folder as the current folder of its own drive.
void rememberFolderOfItsDrive(const std::string& folder)
{
    char letter = driveLetter(folder);
    if (!letter)
        return;
    const char name[] = {'=', letter, ':', '\0'};
    SetEnvironmentVariableA(name, folder.c_str());
}

bool changeFolder(const std::string& folder)
{
    return !folder.empty() && SetCurrentDirectoryA(folder.c_str()) != 0;
}

} // namespace

std::string currentFolder()
{
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0)
        return {};
    std::string folder(size, '\0');
    DWORD n = GetCurrentDirectoryA(size, folder.data());
    if (n == 0 || n >= size)
        return {};
    folder.resize(n);
    return folder;
}

bool setCurrentDrive(std::string_view path)
{
    const char letter = driveLetter(path);
    if (!letter)
        return false;
    const std::string before = currentFolder();
    if (driveLetter(before) == letter)
        return true;
    const char drive[] = {letter, ':', '\0'};
    const char root[] = {letter, ':', '\\', '\0'};
    // "D:" is the drive's own current folder; its root when that folder is
    // gone or the drive has none yet.
    if (!changeFolder(drive) && !changeFolder(root))
        return false;
    rememberFolderOfItsDrive(before);
    rememberFolderOfItsDrive(currentFolder());
    return true;
}

bool setCurrentFolder(std::string_view path)
{
    const std::string target = fullPath(std::string(path));
    if (target.empty())
        return false;
    const std::string before = currentFolder();
    const char targetDrive = driveLetter(target);
    const char currentDrive = driveLetter(before);
    if (targetDrive && currentDrive && targetDrive != currentDrive) {
        // Enter the folder to check it and learn its proper form, record it
        // for its drive, and come back to the folder that was current.
        if (!changeFolder(target))
            return false;
        const std::string entered = currentFolder();
        if (!changeFolder(before)) {
            const char root[] = {currentDrive, ':', '\\', '\0'};
            changeFolder(root);
        }
        rememberFolderOfItsDrive(before);
        rememberFolderOfItsDrive(entered);
        return true;
    }
    if (!changeFolder(target))
        return false;
    rememberFolderOfItsDrive(currentFolder());
    return true;
}

} // namespace ozo::os
