/*
 * Puts a command's redirections in place on handles 0 to 2 and undoes them. Before apply changes a
 * handle, save copies what the handle holds to a descriptor of 10 or above. restore, which the
 * destructor also runs, puts each copy back and closes it. Targets are resolved like other
 * operands, with "nul" read as the null device. Open errors become the interpreter's messages.
 */
#include "tools/cmd/Redirection.h"

#include "tools/cmd/Operands.h"
#include "tools/cmd/Output.h"

#include "core/PathStyle.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace ozo::cmd {

namespace {

std::string targetPath(const std::string& target)
{
    // Case does not count, so NUL and Nul: also go to the null device.
    if (equalsIgnoreCase(target, "nul") || equalsIgnoreCase(target, "nul:"))
        return "/dev/null";
    return resolvedPath(target);
}

std::string openFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return std::string(pathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return std::string(accessDenied);
    default:
        return std::strerror(error);
    }
}

} // namespace

RedirectionScope::~RedirectionScope()
{
    restore();
}

bool RedirectionScope::save(int handle)
{
    // A handle is saved once only. In > a 2> b 1> c, handle 1 is therefore given back what it had
    // before the first redirection, not file a.
    for (const auto& saved : m_saved)
        if (saved.first == handle)
            return true;
    // EBADF means the handle was closed. It is recorded as -1 so that restore closes the handle
    // again. Any other failure stops the redirection.
    int copy = ::fcntl(handle, F_DUPFD_CLOEXEC, 10);
    if (copy < 0 && errno != EBADF)
        return false;
    m_saved.emplace_back(handle, copy);
    return true;
}

void RedirectionScope::restore()
{
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        // A handle that was open gets its saved copy back, and the copy is closed. A handle that
        // was closed before is closed once more.
        if (it->second >= 0) {
            ::dup2(it->second, it->first);
            ::close(it->second);
        } else {
            ::close(it->first);
        }
    }
    m_saved.clear();
}

Result<> RedirectionScope::apply(const std::vector<Redirection>& redirections)
{
    for (const auto& redirection : redirections) {
        // The handle numbers are checked before the handle is saved. A bad one undoes the
        // redirections of this command already in place.
        if (redirection.handle < 0 || redirection.handle > 2
            || (redirection.kind == Redirection::Kind::Duplicate
                && (redirection.duplicateOf < 0 || redirection.duplicateOf > 2))) {
            restore();
            return failure("The handle could not be duplicated during redirection of handle "
                + std::to_string(redirection.handle) + ".");
        }
        if (!save(redirection.handle)) {
            const int why = errno;
            restore();
            return failure(std::strerror(why));
        }
        // A duplication takes the handle as it stands at this point, so order counts: > f 2>&1
        // sends both outputs to f.
        if (redirection.kind == Redirection::Kind::Duplicate) {
            if (::dup2(redirection.duplicateOf, redirection.handle) < 0) {
                restore();
                return failure("The handle could not be duplicated during redirection of handle "
                    + std::to_string(redirection.handle) + ".");
            }
            continue;
        }
        // The opened descriptor is closed on exec. After dup2 the handle itself has no such flag,
        // so started programs inherit it.
        int flags = O_CLOEXEC;
        switch (redirection.kind) {
        case Redirection::Kind::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case Redirection::Kind::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
        default: flags |= O_RDONLY; break;
        }
        const std::string path = targetPath(redirection.target);
        // Mode 0666 is reduced by the process umask when the file is created.
        int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) {
            const int why = errno;
            restore();
            // For an input the message speaks of the file, not of the path.
            if (redirection.kind == Redirection::Kind::Read && (why == ENOENT || why == ENOTDIR))
                return failure(std::string(fileNotFound));
            return failure(openFailure(why));
        }
        // open gives back the handle itself when that handle was closed. The flag set at open is
        // then cleared so that programs inherit the handle.
        if (fd != redirection.handle) {
            ::dup2(fd, redirection.handle);
            ::close(fd);
        } else {
            ::fcntl(fd, F_SETFD, 0); // started programs inherit it
        }
    }
    return {};
}

} // namespace ozo::cmd
