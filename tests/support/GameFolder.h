#pragma once
// The real system for end-to-end tests, on POSIX and on Windows (or under
// Wine): a fresh temporary folder, files touched by 8-bit paths in the
// program's own encoding (the ANSI code page on Windows, through the A
// functions of the Windows API), the real companions copied into an
// application folder, and stand-in programs that record how they were
// started.
//
// GameFolder lays out "<temp>/My Games/<halo>/maps" with small generated maps
// and "<temp>/My Games/<halo>/ozo", the application folder, with the real
// companions installed (ApplyPPF3, MakePPF3, the batch files, and on POSIX
// the interpreter stand-in "cmd"; Windows has its own cmd.exe) and its empty
// folders. On Windows the temporary folder is "<GetTempPath>\ozo e2e N" and
// the game folder's name holds a letter outside ASCII.
#ifdef _WIN32
#include "support/WindowsFiles.h"
#else
#include "support/TempFolder.h"
#endif

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ozo::testing {

#ifdef _WIN32
inline constexpr char separator = '\\';
inline constexpr const char* programSuffix = ".exe";
// "Halo Zoë" in the ANSI code page 1252 (ë is 0xEB): every path of the tests
// holds a blank and a letter outside ASCII.
inline const std::string halo = "Halo Zo\xEB";
#else
inline constexpr char separator = '/';
inline constexpr const char* programSuffix = "";
inline const std::string halo = "Halo";
#endif

// "<folder><separator><relative>", the '/' in relative turned into the
// native separator.
std::string pathIn(const std::string& folder, const std::string& relative);

// Files and folders by their full paths.
std::string readBytes(const std::string& path); // empty when the file cannot be read
std::string writeBytes(const std::string& path, const std::string& bytes); // creates the folders; returns path
bool pathExists(const std::string& path);
void makeFolder(const std::string& path); // with its parents
void copyPath(const std::string& from, const std::string& to);
// Removes a file or an empty folder.
void removePath(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder);
// Last-modified time in whole seconds since 1970.
void setModifiedTime(const std::string& path, std::int64_t seconds);
std::int64_t modifiedTime(const std::string& path);

// Makes the folder current, and its drive the current drive (Windows keeps
// one current folder per drive).
bool enterFolder(const std::string& folder);

// A fresh temporary folder, removed with its content at the end; the
// process's current drive and folder are put back first (Windows cannot
// remove a folder that is current).
class E2eFolder {
public:
    E2eFolder();
    ~E2eFolder();
    E2eFolder(const E2eFolder&) = delete;
    E2eFolder& operator=(const E2eFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return pathIn(m_path, relative); }
    // Writes a file below this folder (creating its folders) and returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const { return readBytes(*this / relative); }

private:
    std::string m_savedFolder;
#ifdef _WIN32
    ScratchFolder m_folder;
#else
    TempFolder m_folder;
#endif
    std::string m_path;
};

// Copies a companion built with the program into the folder and returns the
// copy's path: "ApplyPPF3" and "MakePPF3" (with the program suffix),
// "backup.bat", "restore.bat", "halo.bat", and on POSIX "cmd".
std::string installCompanion(const std::string& name, const std::string& folder);

// Puts a stand-in program at "<path without suffix><programSuffix>" and
// returns its path. Started, it records its arguments and its working
// folder; on POSIX it is a shell script with built-ins only.
std::string installStandIn(const std::string& pathWithoutSuffix);

struct StartRecord {
    std::vector<std::string> arguments; // as the program's main received them
    std::string folder;                 // its working folder
};
// What the stand-in recorded once it has run; nothing when it has not run
// within about ten seconds.
std::optional<StartRecord> awaitStart(const std::string& standIn);
// Whether the stand-in has run, now.
bool hasStarted(const std::string& standIn);

class GameFolder {
public:
    // The name may hold blanks and '/' ("My Games/Halo").
    explicit GameFolder(const std::string& gameFolderName = "My Games/" + halo);

    E2eFolder temp;
    std::string game; // the game folder
    std::string maps; // the maps folder, with a trailing separator
    std::string app;  // the application folder

    // "<game folder>/<relative>" in native separators.
    std::string at(const std::string& relative) const { return pathIn(game, relative); }
    // A map of `size` bytes whose content depends on the name and a seed.
    std::string writeMap(const std::string& name, std::size_t size = 48 * 1024, unsigned seed = 1) const;
    // Writes a file below the game folder (relative path) and returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& path) const { return readBytes(path); }
    bool exists(const std::string& path) const { return pathExists(path); }
    void setModifiedTime(const std::string& path, std::int64_t seconds) const
    {
        testing::setModifiedTime(path, seconds);
    }
    std::int64_t modifiedTime(const std::string& path) const { return testing::modifiedTime(path); }
};

// Map-like bytes: deterministic for a name and a seed.
std::string mapBytes(const std::string& name, std::size_t size, unsigned seed);

// Polls until the condition holds or about ten seconds have passed; for
// commands that a handler starts without waiting.
bool eventually(const std::function<bool()>& condition);

} // namespace ozo::testing
