// Open files on POSIX: descriptors, pread and pwrite, a temporary file made
// with O_EXCL in the folder of the final path and renamed over it.
#include "platform/os/Files.h"

#include "platform/os/FileSystem.h"
#include "platform/os/SystemFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sendfile.h>
#endif

namespace ozo::os {

namespace host {

Failure systemFailure(int code)
{
    // The system's text for the code, with the code kept in the generic category.
    return failure(std::strerror(code), std::error_code(code, std::generic_category()));
}

Failure lastSystemFailure() { return systemFailure(errno); }

Result<> closeFile(std::intptr_t handle)
{
    // A delayed write error (a full disk on a network share) shows here.
    if (::close(static_cast<int>(handle)) != 0 && errno != EINTR)
        return lastSystemFailure();
    return {};
}

Result<> flushFile(std::intptr_t handle)
{
    if (::fsync(static_cast<int>(handle)) != 0)
        return lastSystemFailure();
    return {};
}

Result<> flushFolder(const std::string& folder)
{
    int fd;
    // The open is retried while a signal interrupts it; an empty folder means ".".
    do
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastSystemFailure();
    // Some file systems cannot flush a folder (EINVAL): their names need no flush.
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    if (!flushed)
        return systemFailure(error);
    return {};
}

// Errors are ignored.
void removeFile(const std::string& path) { ::unlink(path.c_str()); }

Result<> replaceFile(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return lastSystemFailure();
    return {};
}

// An id that does not fit pid_t or is not positive counts as running, so no leftover file is
// removed in doubt. Signal 0 only probes: ESRCH means gone, and EPERM means a process of another
// user still runs.
bool processHasEnded(unsigned long id)
{
    const auto pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<unsigned long>(pid) != id)
        return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace host

using host::lastSystemFailure;

namespace {

// An empty handler: the signal is caught and nothing else happens.
extern "C" void onFileSizeLimit(int) {}

} // namespace

// SIGXFSZ would end the process when a write passes the file size limit; with this handler the
// write fails with EFBIG, which moveAll reports as a failure.
void failWritesPastTheFileSizeLimit()
{
    struct sigaction action {};
    action.sa_handler = onFileSizeLimit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

namespace {

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// umask can only be read by setting it, so it is set to 0 and restored at once; the value is kept
// after the first call.
mode_t processUmask()
{
    static const mode_t mask = [] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Moves n bytes by repeating `step(done, left)`, a read or a write of the
// `left` bytes that follow the `done` ones, which may move fewer: tried
// again when a signal interrupts it; a failure when it fails or moves
// nothing (`whenNothing`). `moved` counts the bytes moved, also before a failure.
template <class Step>
Result<> moveAll(std::size_t n, std::string_view whenNothing, Step step, std::uint64_t* moved = nullptr)
{
    // For example, n = 10 with steps moving 4 then 6 ends with done = 10; a step that moves 0
    // would repeat forever, so it becomes a failure.
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = step(done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemFailure();
        }
        if (got == 0)
            return failure(std::string(whenNothing), std::make_error_code(std::errc::io_error));
        done += static_cast<std::size_t>(got);
        // moved is added to, never reset, so the caller sets its start value.
        if (moved)
            *moved += static_cast<std::uint64_t>(got);
    }
    return {};
}

Result<> writeAllAt(int fd, const char* p, std::size_t n, std::uint64_t offset, bool positioned,
                    std::uint64_t* written = nullptr)
{
    return moveAll(
        n, "nothing could be written",
        [&](std::size_t done, std::size_t left) {
            // Positioned writes go to offset + done; otherwise the descriptor's own position is
            // used and offset is ignored.
            return positioned ? ::pwrite(fd, p + done, left, static_cast<off_t>(offset + done))
                              : ::write(fd, p + done, left);
        },
        written);
}

} // namespace

Result<ExistingFile> ExistingFile::open(std::string_view path, Access access)
{
    const std::string resolved = resolvePath(path);
    // Without waiting: a named pipe or a device is refused, not waited on
    // for a writer.
    const int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    int fd;
    do
        fd = ::open(resolved.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastSystemFailure();
    ExistingFile file(fd, 0);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return lastSystemFailure();
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? failure("it is a folder", std::make_error_code(std::errc::is_a_directory))
                                   : failure("not a regular file", std::make_error_code(std::errc::invalid_argument));
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return lastSystemFailure();
    // The size is taken at opening and does not follow later changes by others.
    file.m_size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

// 0666 is reduced by the umask; when another process creates the file first, EEXIST leads to the
// plain open.
Result<ExistingFile> ExistingFile::openOrCreate(std::string_view path)
{
    // Made when missing (O_EXCL: nothing that exists is opened here, not a
    // named pipe either), then opened as any existing file.
    const int fd = ::open(resolvePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        return lastSystemFailure();
    return open(path, Access::ReadWrite);
}

Result<> ExistingFile::resize(std::uint64_t length)
{
    int result;
    do
        result = ::ftruncate(descriptor(m_handle), static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return lastSystemFailure();
    return {};
}

Result<> ExistingFile::readAt(std::uint64_t offset, void* buffer, std::size_t n) const
{
    auto* p = static_cast<char*>(buffer);
    const int fd = descriptor(m_handle);
    // An end of file before n bytes is a failure, with the bytes read so far left in the buffer.
    return moveAll(n, "unexpected end of file", [&](std::size_t done, std::size_t left) {
        return ::pread(fd, p + done, left, static_cast<off_t>(offset + done));
    });
}

Result<> ExistingFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n, std::uint64_t& written)
{
    // written grows by every byte written, also when a later write fails.
    return writeAllAt(descriptor(m_handle), static_cast<const char*>(buffer), n, offset, true, &written);
}

Result<NewFile> NewFile::create(std::string_view path)
{
    std::string final = resolvePath(path);
    // A symbolic link stays: the file it names is the one replaced.
    struct stat existing;
    // realpath makes the rename replace the file a link names, keeping the link; a dangling link
    // stays the final path, and the link itself is replaced.
    if (::lstat(final.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        if (char* real = ::realpath(final.c_str(), nullptr)) {
            final = real;
            std::free(real);
        }
    }
    // An existing folder is refused; a missing file is simply created.
    const bool replaces = ::stat(final.c_str(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode))
        return failure("it is a folder", std::make_error_code(std::errc::is_a_directory));
    // Leftovers are cleared before a name is chosen, so a name from an ended process cannot block
    // it.
    host::removeLeftoverTemporaryFiles(final);
    // Up to 100 names are tried; only a taken name (EEXIST) or an interrupted open moves on to the
    // next one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = host::temporaryNameBeside(final);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A replaced regular file gives its permission bits, setuid and sticky bits included,
            // to the temporary file, so the rename keeps them.
            if (replaces && S_ISREG(existing.st_mode))
                ::fchmod(fd, existing.st_mode & 07777);
            return NewFile(fd, std::move(final), std::move(temporary));
        }
        if (errno != EEXIST && errno != EINTR)
            return lastSystemFailure();
    }
    return failure("cannot create a temporary file in its folder", std::make_error_code(std::errc::file_exists));
}

Result<> NewFile::append(const void* buffer, std::size_t n)
{
    // Writes at the descriptor's current position, so appends follow each other.
    return writeAllAt(descriptor(m_handle), static_cast<const char*>(buffer), n, 0, false);
}

// The source is always copied from its offset 0, up to 1 GiB per call.
Result<> NewFile::appendAll(const ExistingFile& source)
{
    const int in = descriptor(source.m_handle), out = descriptor(m_handle);
    constexpr std::size_t chunk = std::size_t(1) << 30;
    bool copiedAny = false;
#if defined(__linux__)
    // Inside the kernel where the file systems allow it: copy_file_range,
    // then sendfile; otherwise through a buffer.
    off_t from = 0;
    for (;;) {
        // A null output offset writes at the output's position and moves it; from counts what was
        // read from the source.
        ssize_t n = ::copy_file_range(in, &from, out, nullptr, chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // The fallback happens only before any byte is copied, so from is still 0 and no byte is
        // written twice; a later error is a failure.
        if (n < 0 && !copiedAny
            && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF))
            break;
        if (n < 0)
            return lastSystemFailure();
        if (n == 0)
            return {};
        copiedAny = true;
    }
    for (;;) {
        ssize_t n = ::sendfile(out, in, &from, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // sendfile has its own list of errors that fall back to the buffer, again only before any
        // byte is copied.
        if (n < 0 && !copiedAny && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            break;
        if (n < 0)
            return lastSystemFailure();
        if (n == 0)
            return {};
        copiedAny = true;
    }
#else
    const off_t from = 0;
#endif
    std::vector<char> buffer(std::size_t(1) << 20);
    // A plain 1 MiB read and write loop from the offset reached so far, until pread returns 0.
    for (std::uint64_t at = static_cast<std::uint64_t>(from);;) {
        ssize_t got = ::pread(in, buffer.data(), buffer.size(), static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemFailure();
        }
        if (got == 0)
            return {};
        if (auto put = append(buffer.data(), static_cast<std::size_t>(got)); !put)
            return put;
        at += static_cast<std::uint64_t>(got);
    }
}

Result<> NewFile::takeModifiedTimeOf(const ExistingFile& source)
{
    struct stat st;
    if (::fstat(descriptor(source.m_handle), &st) != 0)
        return lastSystemFailure();
    // The access time is now.
    const struct timespec times[2] = {{0, UTIME_NOW}, st.st_mtim};
    if (::futimens(descriptor(m_handle), times) != 0)
        return lastSystemFailure();
    return {};
}

Result<> NewFile::takePermissionsOf(const ExistingFile& source)
{
    struct stat st;
    if (::fstat(descriptor(source.m_handle), &st) != 0)
        return lastSystemFailure();
    // Only read, write and execute bits are copied, less the umask, e.g. 0777 with umask 022 gives
    // 0755.
    if (::fchmod(descriptor(m_handle), st.st_mode & 0777 & ~processUmask()) != 0)
        return lastSystemFailure();
    return {};
}

} // namespace ozo::os
