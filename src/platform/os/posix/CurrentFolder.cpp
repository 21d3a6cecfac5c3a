// The current folder on POSIX, where there are no drives.
#include "platform/os/CurrentFolder.h"

#include "platform/os/FileSystem.h"

#include <climits>
#include <unistd.h>

namespace ozo::os {

std::string currentFolder()
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

bool setCurrentDrive(std::string_view path)
{
    (void)path;
    return true;
}

bool setCurrentFolder(std::string_view path)
{
    std::string resolved = resolvePath(path);
    if (!isFolder(resolved))
        return false;
    return ::chdir(resolved.c_str()) == 0;
}

} // namespace ozo::os
