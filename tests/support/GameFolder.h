#pragma once
// The real system for end-to-end tests, on POSIX and on Windows (or under
// Wine): a fresh temporary folder (its files touched through TestFiles.h),
// the real companions copied into an application folder, and stand-in
// programs that record how they were started.
//
// GameFolder lays out "<temp>/My Games/<halo>/maps" with small generated maps
// and "<temp>/My Games/<halo>/ozo", the application folder, with the real
// companions installed (ApplyPPF3, MakePPF3, the batch files, and on POSIX
// the interpreter stand-in "cmd"; Windows has its own cmd.exe) and its empty
// folders. On Windows the temporary folder is "<GetTempPath>\ozo e2e N" and
// the game folder's name holds a letter outside ASCII.
#include "support/TestFiles.h"
#ifdef _WIN32
#include "support/WindowsFiles.h"
#else
#include "support/TempFolder.h"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ozo::testing {

#ifdef _WIN32
// "Halo Zoë" in the ANSI code page 1252 (ë is 0xEB): every path of the tests
// holds a blank and a letter outside ASCII.
inline const std::string halo = "Halo Zo\xEB";
#else
inline const std::string halo = "Halo";
#endif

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
    // The file's bytes; empty when it cannot be read.
    std::string read(const std::string& relative) const { return readFile(*this / relative).value_or(""); }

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
    // The file's bytes; empty when it cannot be read.
    std::string read(const std::string& path) const { return readFile(path).value_or(""); }
    bool exists(const std::string& path) const { return pathExists(path); }
    // Last-modified times in whole seconds since 1970 (-1: the file is not there).
    void setModifiedTime(const std::string& path, std::int64_t seconds) const
    {
        testing::setModifiedTime(path, FileTime{seconds, 0});
    }
    std::int64_t modifiedTime(const std::string& path) const
    {
        const auto time = testing::modifiedTime(path);
        return time ? time->seconds : -1;
    }
};

// Map-like bytes: deterministic for a name and a seed.
std::string mapBytes(const std::string& name, std::size_t size, unsigned seed);

} // namespace ozo::testing
