#pragma once
// Files and folders on the real disk for the tests, one set of functions on
// every system.
//
// Paths are 8-bit strings in the program's own encoding, as the program's
// paths are: on Windows (or under Wine) every call goes through the A
// functions of the Windows API, so that a name in the ANSI code page reaches
// the disk as the program itself would write it; elsewhere through
// std::filesystem.
//
// The contract: what sets a test up (writing, copying, making, removing,
// setting a time) throws std::runtime_error naming the path when it fails, for
// a test whose files are not as it laid them out proves nothing; what a test
// looks at (reading, existence, the names in a folder, a file's time) says in
// its result that there was nothing to find. The waits poll and give up after
// their time-out, never throw.
//
// What only Windows has (the test program's own folder, scratch folders under
// Windows' temporary folder, the probe's report) is in WindowsFiles.h.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::testing {

#ifdef _WIN32
inline constexpr char separator = '\\';
inline constexpr const char* programSuffix = ".exe";
#else
inline constexpr char separator = '/';
inline constexpr const char* programSuffix = "";
#endif

// "<folder><separator><relative>" with one separator between them; the '/'
// in relative turned into the native separator.
std::string pathIn(const std::string& folder, const std::string& relative);

// The whole file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Writes the file whole (replacing any), creating its folders; returns its
// path.
std::string writeFile(const std::string& path, std::string_view bytes);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// A file or a folder of that name.
bool pathExists(const std::string& path);
// Makes the folder with its parents; nothing to do when it exists.
void makeFolders(const std::string& folder);
// Copies a file over any file of the target's name, creating the target's
// folders.
void copyFile(const std::string& from, const std::string& to);
// Removes a file or an empty folder.
void removePath(const std::string& path);
// Removes a folder with everything in it, as far as it can (a clean-up: it
// does not throw).
void removeTree(const std::string& folder);
// The names of the files and folders in a folder, sorted; none when it cannot
// be read.
std::vector<std::string> namesIn(const std::string& folder);

// A last-modified time: seconds since 1970 and the nanoseconds within the
// second, as finely as the file system keeps it (100 ns steps on Windows).
struct FileTime {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};
std::ostream& operator<<(std::ostream& out, const FileTime& time); // "seconds.nanoseconds"

std::optional<FileTime> modifiedTime(const std::string& path);
void setModifiedTime(const std::string& path, FileTime time);

// Polls until the condition holds or the time-out has passed; for what other
// processes do without being waited for.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Waits until the file exists and is not empty.
bool waitForFile(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace ozo::testing
