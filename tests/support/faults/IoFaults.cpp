// A fault library for the tests of the companion tools, loaded into a program
// with LD_PRELOAD: it stands before the C library's file calls, numbers
// those that touch the test's files, writes them to a log, and makes the
// call the test names fail, write part of its bytes, or end the process.
// IoFaults.h describes the variables that steer it.
//
// Each wrapper finds the C library's own function with dlsym(RTLD_NEXT).
// Calls made inside the C library (fopen's open, for example) do not pass
// through here; the program's own calls do, which is what the tests look at.
#include "support/faults/IoFaults.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <unistd.h>

using namespace ozo::testing::faults;

namespace {

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The C library's function, found on first use.
#define REAL(name) (*[] { static auto f = next<decltype(&::name)>(#name); return f; }())

std::optional<std::uint64_t> number(const char* variable)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return std::nullopt;
    return std::strtoull(text, nullptr, 0);
}

std::string text(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

struct Settings {
    std::string folder; // empty: the library does nothing
    int log = -1;
    long call = 0;
    std::string kind;
    std::optional<std::uint64_t> cutOffset;
    std::string cutKind;
    std::optional<std::uint64_t> killAfterBytes;
    bool skipFlush = false;
    std::uint64_t slowWriteMs = 0;
};

class State {
public:
    State()
    {
        s.folder = text(kFolderVariable);
        while (s.folder.size() > 1 && s.folder.back() == '/')
            s.folder.pop_back();
        if (const std::string log = text(kLogVariable); !log.empty())
            s.log = REAL(open)(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        s.call = static_cast<long>(number(kCallVariable).value_or(0));
        s.kind = text(kKindVariable);
        s.cutOffset = number(kCutOffsetVariable);
        s.cutKind = text(kCutKindVariable);
        s.killAfterBytes = number(kKillAfterBytesVariable);
        s.skipFlush = text(kSkipFlushVariable) == "1";
        s.slowWriteMs = number(kSlowWriteVariable).value_or(0);
    }

    const Settings& settings() const { return s; }

    // The absolute form of a path given to a call (relative to the descriptor
    // dir, or to the current folder).
    std::string absolute(int dir, const char* path)
    {
        if (!path)
            return {};
        if (path[0] == '/')
            return path;
        std::string base;
        if (dir == AT_FDCWD) {
            char cwd[PATH_MAX];
            if (!::getcwd(cwd, sizeof cwd))
                return {};
            base = cwd;
        } else {
            base = pathOf(dir);
            if (base.empty())
                return {};
        }
        return base + "/" + path;
    }

    bool watched(const std::string& path) const
    {
        if (s.folder.empty() || path.size() < s.folder.size() || path.compare(0, s.folder.size(), s.folder) != 0)
            return false;
        return path.size() == s.folder.size() || path[s.folder.size()] == '/';
    }

    void track(int fd, const std::string& path)
    {
        std::lock_guard lock(m_lock);
        m_descriptors[fd] = path;
    }
    void untrack(int fd)
    {
        std::lock_guard lock(m_lock);
        m_descriptors.erase(fd);
    }
    // The path a watched descriptor was opened on; empty for any other.
    std::string pathOf(int fd)
    {
        std::lock_guard lock(m_lock);
        auto it = m_descriptors.find(fd);
        return it == m_descriptors.end() ? std::string() : it->second;
    }

    // Numbers a call and logs it.
    long count(const char* function, const std::string& path, std::int64_t offset, std::int64_t bytes,
               const std::string& second = {})
    {
        const long n = ++m_calls;
        if (s.log >= 0) {
            std::string line = std::to_string(n) + "\t" + function + "\t" + path + "\t" + std::to_string(offset)
                               + "\t" + std::to_string(bytes) + (second.empty() ? "" : "\t" + second) + "\n";
            REAL(write)(s.log, line.data(), line.size());
        }
        return n;
    }

    // Reserves bytes against the kill-after count: how many of them may be
    // written before the process is to end; all of them when no end is due.
    std::size_t beforeKill(std::size_t bytes)
    {
        if (!s.killAfterBytes)
            return bytes;
        const std::uint64_t before = m_written.fetch_add(bytes);
        if (before + bytes <= *s.killAfterBytes)
            return bytes;
        return before >= *s.killAfterBytes ? 0 : static_cast<std::size_t>(*s.killAfterBytes - before);
    }

    // Set by a short write of half or page: the next write fails.
    std::atomic<bool> failNextWrite{false};

private:
    Settings s;
    std::mutex m_lock;
    std::unordered_map<int, std::string> m_descriptors;
    std::atomic<long> m_calls{0};
    std::atomic<std::uint64_t> m_written{0};
};

State& state()
{
    static State* const instance = new State(); // never destroyed: calls may come after exit's destructors
    return *instance;
}

[[noreturn]] void killProcess()
{
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

int failWith(int error)
{
    errno = error;
    return -1;
}

// What happens to a call other than a write: nothing, an error to return, or
// the end of the process.
int faultOf(long n)
{
    const Settings& s = state().settings();
    if (n == 0 || n != s.call)
        return 0;
    if (s.kind == kKindEio)
        return EIO;
    if (s.kind == kKindEnospc)
        return ENOSPC;
    if (s.kind == kKindKill || s.kind == kKindKillPage)
        killProcess();
    return 0;
}

// How a write of `bytes` at file offset `at` goes.
struct WritePlan {
    std::size_t allow;      // bytes to let through (all: no fault)
    int error = 0;          // with allow == 0: the error to fail with
    bool killAfter = false; // end the process once the allowed bytes are written
};

std::size_t toPageBoundary(std::uint64_t at, std::size_t bytes)
{
    const std::uint64_t room = kPage - at % kPage;
    return room < bytes ? static_cast<std::size_t>(room) : bytes / 2;
}

WritePlan planWrite(long n, std::uint64_t at, std::size_t bytes)
{
    State& st = state();
    const Settings& s = st.settings();
    WritePlan plan{bytes};
    if (n == 0)
        return plan;
    if (st.failNextWrite.exchange(false))
        return {0, ENOSPC};
    if (n == s.call) {
        if (s.kind == kKindEio)
            return {0, EIO};
        if (s.kind == kKindEnospc)
            return {0, ENOSPC};
        if (s.kind == kKindKill)
            killProcess();
        if (s.kind == kKindHalf || s.kind == kKindPage) {
            const std::size_t allow = s.kind == kKindHalf ? bytes / 2 : toPageBoundary(at, bytes);
            if (allow == 0)
                return {0, ENOSPC}; // a write of one byte cannot be cut
            st.failNextWrite = true;
            return {allow};
        }
        if (s.kind == kKindKillPage)
            return {toPageBoundary(at, bytes), 0, true};
    }
    if (s.cutOffset && at + bytes > *s.cutOffset) {
        const std::size_t before = at >= *s.cutOffset ? 0 : static_cast<std::size_t>(*s.cutOffset - at);
        if (s.cutKind == kCutKill)
            return {before, 0, true};
        if (before == 0)
            return {0, ENOSPC};
        plan.allow = before; // short; the next write starts at the cut and fails
    }
    if (const std::size_t allowed = st.beforeKill(plan.allow); allowed < plan.allow)
        return {allowed, 0, true};
    return plan;
}

// Carries out a write plan with the real write (given the bytes to write).
template <class Write>
ssize_t carry(const WritePlan& plan, std::size_t bytes, Write write)
{
    if (plan.allow == bytes && !plan.killAfter)
        return write(bytes);
    if (plan.allow == 0 && !plan.killAfter)
        return failWith(plan.error);
    ssize_t done = plan.allow > 0 ? write(plan.allow) : 0;
    if (plan.killAfter)
        killProcess();
    return done;
}

std::uint64_t position(int fd)
{
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

// open and its kin: numbers the call on a watched path, may fail it, and
// tracks the descriptor it gives.
template <class Open>
int openWatched(const char* function, int dir, const char* path, Open open)
{
    State& st = state();
    const std::string full = st.absolute(dir, path);
    if (!st.watched(full))
        return open();
    const long n = st.count(function, full, -1, -1);
    if (int error = faultOf(n))
        return failWith(error);
    const int fd = open();
    if (fd >= 0)
        st.track(fd, full);
    return fd;
}

bool needsMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

mode_t modeFrom(int flags, va_list args) { return needsMode(flags) ? static_cast<mode_t>(va_arg(args, int)) : 0; }

// A call on a descriptor other than a read or a write: numbered when the
// descriptor is watched; the error to fail with, or 0.
int descriptorCall(const char* function, int fd)
{
    State& st = state();
    const std::string path = st.pathOf(fd);
    if (path.empty())
        return 0;
    return faultOf(st.count(function, path, -1, -1));
}

template <class Read>
ssize_t readWatched(const char* function, int fd, std::int64_t at, std::size_t bytes, Read read)
{
    State& st = state();
    const std::string path = st.pathOf(fd);
    if (path.empty())
        return read();
    const long n = st.count(function, path, at < 0 ? static_cast<std::int64_t>(position(fd)) : at,
                            static_cast<std::int64_t>(bytes));
    if (int error = faultOf(n))
        return failWith(error);
    return read();
}

template <class Write>
ssize_t writeWatched(const char* function, int fd, std::int64_t at, std::size_t bytes, Write write)
{
    State& st = state();
    const std::string path = st.pathOf(fd);
    if (path.empty())
        return write(bytes);
    if (const std::uint64_t pause = st.settings().slowWriteMs; pause > 0) {
        struct timespec wait{static_cast<time_t>(pause / 1000), static_cast<long>(pause % 1000) * 1000000};
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    const std::uint64_t offset = at < 0 ? position(fd) : static_cast<std::uint64_t>(at);
    const long n = st.count(function, path, static_cast<std::int64_t>(offset), static_cast<std::int64_t>(bytes));
    return carry(planWrite(n, offset, bytes), bytes, write);
}

template <class Change>
int pathCall(const char* function, int dir, const char* path, int secondDir, const char* second, Change change)
{
    State& st = state();
    const std::string full = st.absolute(dir, path);
    const std::string other = second ? st.absolute(secondDir, second) : std::string();
    if (!st.watched(full) && !st.watched(other))
        return change();
    if (int error = faultOf(st.count(function, full, -1, -1, other)))
        return failWith(error);
    return change();
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeFrom(flags, args);
    va_end(args);
    return openWatched("open", AT_FDCWD, path, [&] { return REAL(open)(path, flags, mode); });
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeFrom(flags, args);
    va_end(args);
    return openWatched("open64", AT_FDCWD, path, [&] { return REAL(open64)(path, flags, mode); });
}

int openat(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeFrom(flags, args);
    va_end(args);
    return openWatched("openat", dir, path, [&] { return REAL(openat)(dir, path, flags, mode); });
}

int openat64(int dir, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeFrom(flags, args);
    va_end(args);
    return openWatched("openat64", dir, path, [&] { return REAL(openat64)(dir, path, flags, mode); });
}

// The checked forms that _FORTIFY_SOURCE calls when the flags are not known
// at compile time (never with O_CREAT).
int __open_2(const char* path, int flags)
{
    return openWatched("__open_2", AT_FDCWD, path, [&] { return REAL(open)(path, flags); });
}
int __open64_2(const char* path, int flags)
{
    return openWatched("__open64_2", AT_FDCWD, path, [&] { return REAL(open64)(path, flags); });
}
int __openat_2(int dir, const char* path, int flags)
{
    return openWatched("__openat_2", dir, path, [&] { return REAL(openat)(dir, path, flags); });
}
int __openat64_2(int dir, const char* path, int flags)
{
    return openWatched("__openat64_2", dir, path, [&] { return REAL(openat64)(dir, path, flags); });
}

ssize_t read(int fd, void* buffer, size_t n)
{
    return readWatched("read", fd, -1, n, [&] { return REAL(read)(fd, buffer, n); });
}
ssize_t __read_chk(int fd, void* buffer, size_t n, size_t)
{
    return readWatched("read", fd, -1, n, [&] { return REAL(read)(fd, buffer, n); });
}
ssize_t pread(int fd, void* buffer, size_t n, off_t at)
{
    return readWatched("pread", fd, at, n, [&] { return REAL(pread)(fd, buffer, n, at); });
}
ssize_t pread64(int fd, void* buffer, size_t n, off64_t at)
{
    return readWatched("pread64", fd, at, n, [&] { return REAL(pread64)(fd, buffer, n, at); });
}
ssize_t __pread_chk(int fd, void* buffer, size_t n, off_t at, size_t)
{
    return readWatched("pread", fd, at, n, [&] { return REAL(pread)(fd, buffer, n, at); });
}
ssize_t __pread64_chk(int fd, void* buffer, size_t n, off64_t at, size_t)
{
    return readWatched("pread64", fd, at, n, [&] { return REAL(pread64)(fd, buffer, n, at); });
}

ssize_t write(int fd, const void* buffer, size_t n)
{
    return writeWatched("write", fd, -1, n, [&](size_t k) { return REAL(write)(fd, buffer, k); });
}
ssize_t pwrite(int fd, const void* buffer, size_t n, off_t at)
{
    return writeWatched("pwrite", fd, at, n, [&](size_t k) { return REAL(pwrite)(fd, buffer, k, at); });
}
ssize_t pwrite64(int fd, const void* buffer, size_t n, off64_t at)
{
    return writeWatched("pwrite64", fd, at, n, [&](size_t k) { return REAL(pwrite64)(fd, buffer, k, at); });
}

// The copy calls are numbered as writes of the file they write into (as
// reads of the file they read from when only that one is watched).
ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t n, unsigned int flags)
{
    auto copy = [&](size_t k) { return REAL(copy_file_range)(in, inAt, out, outAt, k, flags); };
    if (state().pathOf(out).empty())
        return readWatched("copy_file_range", in, inAt ? *inAt : -1, n, [&] { return copy(n); });
    return writeWatched("copy_file_range", out, outAt ? *outAt : -1, n, copy);
}
ssize_t sendfile(int out, int in, off_t* inAt, size_t n)
{
    auto send = [&](size_t k) { return REAL(sendfile)(out, in, inAt, k); };
    if (state().pathOf(out).empty())
        return readWatched("sendfile", in, inAt ? *inAt : -1, n, [&] { return send(n); });
    return writeWatched("sendfile", out, -1, n, send);
}
ssize_t sendfile64(int out, int in, off64_t* inAt, size_t n)
{
    auto send = [&](size_t k) { return REAL(sendfile64)(out, in, inAt, k); };
    if (state().pathOf(out).empty())
        return readWatched("sendfile64", in, inAt ? *inAt : -1, n, [&] { return send(n); });
    return writeWatched("sendfile64", out, -1, n, send);
}

int close(int fd)
{
    const int error = descriptorCall("close", fd);
    state().untrack(fd);
    const int closed = REAL(close)(fd); // a failed close still closes the descriptor
    return error ? failWith(error) : closed;
}

// A flush of a watched file that is let through reaches the disk unless the
// test asked to skip it.
int fsync(int fd)
{
    if (int error = descriptorCall("fsync", fd))
        return failWith(error);
    return state().settings().skipFlush && !state().pathOf(fd).empty() ? 0 : REAL(fsync)(fd);
}
int fdatasync(int fd)
{
    if (int error = descriptorCall("fdatasync", fd))
        return failWith(error);
    return state().settings().skipFlush && !state().pathOf(fd).empty() ? 0 : REAL(fdatasync)(fd);
}
int ftruncate(int fd, off_t length)
{
    if (int error = descriptorCall("ftruncate", fd))
        return failWith(error);
    return REAL(ftruncate)(fd, length);
}
int ftruncate64(int fd, off64_t length)
{
    if (int error = descriptorCall("ftruncate64", fd))
        return failWith(error);
    return REAL(ftruncate64)(fd, length);
}

int rename(const char* from, const char* to)
{
    return pathCall("rename", AT_FDCWD, from, AT_FDCWD, to, [&] { return REAL(rename)(from, to); });
}
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    return pathCall("renameat", fromDir, from, toDir, to, [&] { return REAL(renameat)(fromDir, from, toDir, to); });
}
int unlink(const char* path)
{
    return pathCall("unlink", AT_FDCWD, path, AT_FDCWD, nullptr, [&] { return REAL(unlink)(path); });
}
int unlinkat(int dir, const char* path, int flags)
{
    return pathCall("unlinkat", dir, path, AT_FDCWD, nullptr, [&] { return REAL(unlinkat)(dir, path, flags); });
}

} // extern "C"
