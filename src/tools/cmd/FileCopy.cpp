#include "FileCopy.h"

#include "Output.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ozo::cmd {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close itself worked (a delayed
    // write error shows here).
    bool close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string reasonFor(int error, bool aboutTheFolder)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return aboutTheFolder ? "The system cannot find the path specified." : "The system cannot find the file specified.";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "Access is denied.";
    case ENOSPC:
    case EDQUOT:
        return "There is not enough space on the disk.";
    default:
        return std::strerror(error);
    }
}

mode_t processUmask()
{
    static const mode_t mask = [] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Copies every byte from in to out: inside the kernel where the file
// systems allow it (copy_file_range, then sendfile), otherwise through a
// large buffer. Leaves errno set on failure.
bool copyBytes(int in, int out)
{
    constexpr std::size_t chunk = std::size_t(1) << 30;
    bool tryRange = true;
    bool trySendfile = true;
    bool copiedAny = false;
    for (;;) {
        ssize_t n;
        if (tryRange) {
            n = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            if (n < 0 && !copiedAny
                && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)) {
                tryRange = false;
                continue;
            }
        } else if (trySendfile) {
            n = ::sendfile(out, in, nullptr, chunk);
            if (n < 0 && !copiedAny && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                trySendfile = false;
                continue;
            }
        } else {
            std::vector<char> buffer(std::size_t(1) << 20);
            for (;;) {
                ssize_t got = ::read(in, buffer.data(), buffer.size());
                if (got < 0) {
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                if (got == 0)
                    return true;
                if (!writeAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
                    return false;
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        copiedAny = true;
    }
}

std::string folderPart(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string copyFileKeepingTime(const std::string& source, const std::string& targetPath)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return reasonFor(errno, false);
    struct stat sourceFacts;
    if (::fstat(in.get(), &sourceFacts) != 0)
        return reasonFor(errno, false);
    if (!S_ISREG(sourceFacts.st_mode))
        return "The system cannot find the file specified.";

    std::string target = targetPath;
    struct stat targetFacts;
    bool targetExists = false;
    if (::lstat(target.c_str(), &targetFacts) == 0 && S_ISLNK(targetFacts.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    if (::stat(target.c_str(), &targetFacts) == 0) {
        targetExists = true;
        if (S_ISDIR(targetFacts.st_mode))
            return "Access is denied.";
        if (targetFacts.st_dev == sourceFacts.st_dev && targetFacts.st_ino == sourceFacts.st_ino)
            return "The file cannot be copied onto itself.";
        if (::access(target.c_str(), W_OK) != 0)
            return "Access is denied.";
    }

    std::string temporary = folderPart(target) + "/.ozo-copy-XXXXXX";
    FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0)
        return reasonFor(errno, true);

    auto fail = [&](int error) {
        out.close();
        ::unlink(temporary.c_str());
        return reasonFor(error, false);
    };

    if (!copyBytes(in.get(), out.get()))
        return fail(errno);
    const mode_t mode = targetExists ? (targetFacts.st_mode & 07777) : (sourceFacts.st_mode & 0777 & ~processUmask());
    ::fchmod(out.get(), mode);
    // The last-modified time of the source; the access time is now.
    const struct timespec times[2] = {{0, UTIME_NOW}, sourceFacts.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return fail(errno);
    if (!out.close()) {
        int error = errno;
        ::unlink(temporary.c_str());
        return reasonFor(error, false);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return reasonFor(error, false);
    }
    return {};
}

} // namespace ozo::cmd
