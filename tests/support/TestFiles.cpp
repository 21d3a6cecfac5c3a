/*
 * File helpers for tests, working on 8-bit paths: they read, write, copy, remove, list and
 * time-stamp files, and wait for conditions. The path, time-printing and waiting helpers are
 * shared; each file operation has a Windows version on the A functions and a POSIX version on
 * std::filesystem and stat. Writing and copying create missing folders first. Failures to write,
 * remove or set a time throw, while readFile and modifiedTime return nothing instead.
 */
#include "support/TestFiles.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace ozo::testing {

// Joins with exactly one separator and turns each '/' in relative into separator: with separator
// '\\', folder "a" and relative "/b/c" give "a\\b\\c". With an empty folder, the leading slashes
// of relative are kept, converted.
std::string pathIn(const std::string& folder, const std::string& relative)
{
    std::string path = folder;
    std::size_t start = 0;
    if (!path.empty()) {
        if (path.back() != separator && path.back() != '/')
            path += separator;
        while (start < relative.size() && (relative[start] == separator || relative[start] == '/'))
            ++start;
    }
    for (std::size_t i = start; i < relative.size(); ++i)
        path += relative[i] == '/' ? separator : relative[i];
    return path;
}

std::ostream& operator<<(std::ostream& out, const FileTime& time)
{
    const std::string nanoseconds = std::to_string(time.nanoseconds);
    // Zero-pads the nanoseconds to nine digits: seconds 5 and nanoseconds 42 print as 5.000000042.
    return out << time.seconds << '.' << std::string(9 - std::min<std::size_t>(9, nanoseconds.size()), '0')
               << nanoseconds;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Checks every 20 ms; the last check after the deadline means that a zero timeout still tests
    // the condition once.
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

#ifdef _WIN32

namespace {

// FILETIME counts 100 ns steps since 1601-01-01.
constexpr std::int64_t ticksPerSecond = 10000000;
constexpr std::int64_t epochSeconds = 11644473600; // from 1601 to 1970

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

// Empty for a path with no slash, so writeFile and copyFile then create no folder.
std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributesOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data;
}

} // namespace

std::optional<std::string> readFile(const std::string& path)
{
    // Shares delete access too, so a file that another handle holds open can still be read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    // Stops at the end of the file, where ReadFile succeeds with 0 bytes, or on a read error,
    // keeping what was read so far.
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

std::string writeFile(const std::string& path, std::string_view bytes)
{
    makeFolders(folderOf(path));
    // CREATE_ALWAYS truncates an existing file, and no sharing is allowed while it is written.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("cannot create " + path);
    DWORD written = 0;
    bool done = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size();
    CloseHandle(file);
    if (!done)
        fail("cannot write " + path);
    return path;
}

bool fileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void makeFolders(const std::string& folder)
{
    if (folder.empty() || folderExists(folder))
        return;
    std::string parent = folderOf(folder);
    // The recursion stops at parents of two characters or fewer, such as a drive "C:", which
    // cannot be created.
    if (parent.size() > 2)
        makeFolders(parent);
    // A folder that appears meanwhile is not an error.
    if (!CreateDirectoryA(folder.c_str(), nullptr) && !folderExists(folder))
        fail("cannot create " + folder);
}

void copyFile(const std::string& from, const std::string& to)
{
    makeFolders(folderOf(to));
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        fail("cannot copy " + from + " to " + to);
}

void removePath(const std::string& path)
{
    // Folders go through RemoveDirectoryA, which needs them empty; anything else is deleted as a
    // file.
    if (!(folderExists(path) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str())))
        fail("cannot remove " + path);
}

void removeTree(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pathIn(folder, "*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = pathIn(folder, name);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                // The read-only attribute is cleared first, since DeleteFileA refuses read-only
                // files; failures here are ignored.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pathIn(folder, "*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    // Sorted so that the result does not depend on the order in which the file system lists
    // entries.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileTime> modifiedTime(const std::string& path)
{
    const auto data = attributesOf(path);
    if (!data)
        return std::nullopt;
    // The two 32-bit halves are joined into one count of 100 ns ticks, which is then split into
    // whole seconds and the remainder times 100 as nanoseconds.
    const auto ticks = static_cast<std::int64_t>((std::uint64_t{data->ftLastWriteTime.dwHighDateTime} << 32)
                                                 | data->ftLastWriteTime.dwLowDateTime);
    return FileTime{ticks / ticksPerSecond - epochSeconds, static_cast<long>(ticks % ticksPerSecond) * 100};
}

void setModifiedTime(const std::string& path, FileTime time)
{
    // The reverse conversion, in which nanoseconds below 100 are lost, so 5.000000042 is written
    // as 5 seconds.
    const auto ticks =
        static_cast<std::uint64_t>((time.seconds + epochSeconds) * ticksPerSecond + time.nanoseconds / 100);
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("cannot open " + path);
    FILETIME written{static_cast<DWORD>(ticks & 0xffffffffu), static_cast<DWORD>(ticks >> 32)};
    // Only the last-write time is set; the creation and access times are left as they are.
    bool done = SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    if (!done)
        fail("cannot set the time of " + path);
}

bool waitForFile(const std::string& path, std::chrono::milliseconds timeout)
{
    return eventually(
        [&] {
            const auto data = attributesOf(path);
            // Waits for a regular file that is not empty, so a file that exists but is still empty
            // keeps the wait going.
            return data && !(data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                && (data->nFileSizeLow != 0 || data->nFileSizeHigh != 0);
        },
        timeout);
}

#else

namespace fs = std::filesystem;

std::optional<std::string> readFile(const std::string& path)
{
    // In large pieces: the fault tests read maps thousands of times.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    // The loop also takes the final partial block: read fails on it, but gcount still counts its
    // bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string writeFile(const std::string& path, std::string_view bytes)
{
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty())
        fs::create_directories(folder);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A flush that returns a failed stream also catches an open that failed.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
    return path;
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool folderExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool pathExists(const std::string& path)
{
    std::error_code ec;
    // symlink_status makes a dangling symbolic link count as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

void makeFolders(const std::string& folder) { fs::create_directories(folder); }

void copyFile(const std::string& from, const std::string& to)
{
    const fs::path folder = fs::path(to).parent_path();
    if (!folder.empty())
        fs::create_directories(folder);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void removePath(const std::string& path)
{
    // fs::remove returns false when there is nothing of that name; a folder that is not empty
    // makes it throw instead.
    if (!fs::remove(path))
        throw std::runtime_error("cannot remove " + path + ": there is nothing of that name");
}

void removeTree(const std::string& folder)
{
    std::error_code ec;
    // Errors are ignored, including a folder that is not there.
    fs::remove_all(folder, ec);
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be read gives an empty list rather than an error.
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileTime> modifiedTime(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    // stat follows symbolic links, so a link gives the time of the file it points to.
    return FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

void setModifiedTime(const std::string& path, FileTime time)
{
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(time.seconds);
    times[0].tv_nsec = time.nanoseconds;
    // The access and the modification time are both set to the same value.
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

bool waitForFile(const std::string& path, std::chrono::milliseconds timeout)
{
    return eventually(
        [&] {
            std::error_code ec;
            // Also false while a size error is pending, so a file that vanishes between the two
            // checks counts as not ready.
            return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
        },
        timeout);
}

#endif

} // namespace ozo::testing
