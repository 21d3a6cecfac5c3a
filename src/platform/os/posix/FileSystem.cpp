// The file functions' POSIX parts: names compare without regard to case
// through the resolver, as they do on Windows.
#include "platform/os/FileSystem.h"
#include "platform/os/SystemFiles.h"

#include "core/PathStyle.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ozo::os {

namespace host {

// On POSIX the bytes pass through unchanged in both directions.
fs::path toPath(std::string_view text) { return fs::path(std::string(text)); }

std::string fromPath(const fs::path& path) { return path.native(); }

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

// Without replace, renameat2 with RENAME_NOREPLACE fails with EEXIST instead of overwriting an
// existing name.
Result<> moveFile(const std::string& from, const std::string& to, bool replace)
{
    int result = replace ? ::rename(from.c_str(), to.c_str())
                         : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the exclusive form: the caller found the name free.
        result = ::rename(from.c_str(), to.c_str());
    }
    if (result != 0)
        return lastSystemFailure();
    return {};
}

} // namespace host

using host::toPath;

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case.
std::optional<std::string> findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    // An empty folder means "."; the first case-insensitive match in readdir order wins, so with
    // both "A" and "a" present either may be returned.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (equalsIgnoreCase(candidate, name)) {
            found = std::string(candidate);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

// An existing path is returned unchanged. Otherwise each missing component is replaced by an entry
// matching it without regard to case, e.g. "/Home/x.TXT" becomes "/home/X.txt". After the first
// component with no match, the rest keeps its spelling, so a new file's name is kept under a
// resolved folder.
std::string resolvePath(std::string_view path)
{
    std::string whole(path);
    if (whole.empty() || exists(whole))
        return whole;
    std::string resolved;
    std::size_t i = 0;
    if (whole[0] == '/') {
        resolved = "/";
        i = 1;
    }
    bool matching = true;
    while (i <= whole.size()) {
        std::size_t next = whole.find('/', i);
        if (next == std::string::npos)
            next = whole.size();
        std::string component = whole.substr(i, next - i);
        if (!component.empty()) {
            // readdir reads "." while a relative path has no resolved part yet.
            std::string folder = resolved.empty() ? "." : resolved;
            std::string candidate = (resolved.empty() || resolved.back() == '/') ? resolved + component
                                                                                    : resolved + "/" + component;
            // "." and ".." are passed through as they are.
            if (matching && component != "." && component != ".." && !exists(candidate)) {
                if (auto entry = findEntryIgnoringCase(folder, component)) {
                    candidate = (resolved.empty() || resolved.back() == '/') ? resolved + *entry
                                                                              : resolved + "/" + *entry;
                } else {
                    matching = false;
                }
            }
            resolved = candidate;
        }
        // Empty components collapse ("a//b" becomes "a/b"), but a final separator is kept ("a/b/"
        // stays "a/b/").
        if (next < whole.size() && next + 1 == whole.size())
            resolved += '/'; // keep a trailing separator
        i = next + 1;
    }
    return resolved;
}

// Only regular files after following links; the length comes from std::filesystem and the modified
// time from stat, in whole seconds.
std::optional<FileFacts> fileFacts(std::string_view path)
{
    std::error_code ec;
    fs::path p = toPath(resolvePath(path));
    auto status = fs::status(p, ec);
    if (ec || !fs::is_regular_file(status))
        return std::nullopt;
    FileFacts facts;
    facts.length = fs::file_size(p, ec);
    if (ec)
        return std::nullopt;
    struct stat st;
    if (::stat(p.c_str(), &st) != 0)
        return std::nullopt;
    facts.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
    return facts;
}

// The change time in nanoseconds plus the inode: a content or metadata change, or a file renamed
// over this one, gives a different stamp.
std::optional<ChangeStamp> changeStamp(std::string_view path)
{
    struct stat st;
    if (::stat(resolvePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return ChangeStamp{static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                       static_cast<std::uint64_t>(st.st_ino)};
}

// mkostemp replaces "XXXXXX" and creates the file exclusively; it is closed at once, leaving an
// empty file for the caller to use and remove.
Result<std::string> createTemporaryFile(std::string_view prefix)
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    if (path.back() != '/')
        path += '/';
    path += std::string(prefix) + "XXXXXX";
    const int file = ::mkostemp(path.data(), O_CLOEXEC);
    if (file < 0)
        return host::lastSystemFailure();
    ::close(file);
    return path;
}

// No case resolution, and links are not followed.
bool existsExactly(std::string_view path)
{
    struct stat st;
    return ::lstat(std::string(path).c_str(), &st) == 0;
}

bool isExecutableFile(std::string_view path)
{
    const std::string file(path);
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// Read-only means no write bit for owner, group or others; which user runs this process is not
// considered.
bool isReadOnlyFile(std::string_view path)
{
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// O_EXCL makes an already present probe file count as no access; the probe name carries the
// process id.
bool canCreateFilesIn(std::string_view folder)
{
    std::string probe = resolvePath(folder);
    probe += "/.ozo-write-check-" + std::to_string(::getpid()) + ".tmp";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace ozo::os
