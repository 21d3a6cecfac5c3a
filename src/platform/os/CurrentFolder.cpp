/*
 * Reads and sets the process's current folder and current drive. On Windows, driveLetter takes the
 * upper-case letter of a leading "X:" from a path, which setCurrentDrive and setCurrentFolder use
 * to choose a drive. setCurrentFolder changes the folder of another drive without leaving the
 * current one: it records the current drive's folder in its "=X:" environment variable, changes
 * folder, then switches back with _chdrive. On POSIX the path is first resolved without regard to
 * case and must be a folder before chdir.
 */
#include "CurrentFolder.h"

#include "FileSystem.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <unistd.h>
#include <climits>
#endif

namespace ozo::os {

namespace {
#ifdef _WIN32
char driveLetter(std::string_view path)
{
    // "c:\maps" gives 'C'; a path without a letter and colon, such as "\\server\share" or "maps",
    // gives 0.
    if (path.size() >= 2 && path[1] == ':') {
        char c = path[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            return c;
    }
    return 0;
}
#endif
} // namespace

std::string currentFolder()
{
#ifdef _WIN32
    char buffer[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    // A result at least as large as the buffer is the size the folder would need, so a folder too
    // long for it gives an empty string, as a failure does.
    if (n == 0 || n >= sizeof buffer)
        return {};
    return std::string(buffer, n);
#else
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
#endif
}

bool setCurrentDrive(std::string_view path)
{
#ifdef _WIN32
    char letter = driveLetter(path);
    if (!letter)
        return false;
    // _chdrive counts drives from 1, so 'C' becomes 3.
    return _chdrive(letter - 'A' + 1) == 0;
#else
    (void)path;
    return true;
#endif
}

bool setCurrentFolder(std::string_view path)
{
#ifdef _WIN32
    std::string target(path);
    std::string before = currentFolder();
    char targetDrive = driveLetter(target);
    char currentDrive = driveLetter(before);
    if (targetDrive && currentDrive && targetDrive != currentDrive) {
        // Remember this drive's folder, make the folder current on its own
        // drive (which _chdir records for that drive), then return to the
        // drive that was current.
        std::string variable = std::string("=") + currentDrive + ":";
        SetEnvironmentVariableA(variable.c_str(), before.c_str());
        if (_chdir(target.c_str()) != 0)
            return false;
        return _chdrive(currentDrive - 'A' + 1) == 0;
    }
    return _chdir(target.c_str()) == 0;
#else
    std::string resolved = resolvePath(path);
    if (!isFolder(resolved))
        return false;
    return ::chdir(resolved.c_str()) == 0;
#endif
}

} // namespace ozo::os
