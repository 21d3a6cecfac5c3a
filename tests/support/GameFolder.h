#pragma once
// A temporary game folder for end-to-end tests: "<temp>/<game>/maps" with
// small generated maps and "<temp>/<game>/ozo", the application folder, with
// the real companions installed (the interpreter stand-in, ApplyPPF3,
// MakePPF3, the batch files) and its empty folders. The process's current
// folder is put back when the fixture goes.
#include "TempFolder.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ozo::testing {

class GameFolder {
public:
    // gameFolderName may hold blanks ("My Games/Halo").
    explicit GameFolder(const std::string& gameFolderName = "Halo");
    ~GameFolder();

    TempFolder temp;
    std::string game; // the game folder
    std::string maps; // the maps folder, with a trailing separator
    std::string app;  // the application folder

    // A map of `size` bytes whose content depends on the name and a seed.
    std::string writeMap(const std::string& name, std::size_t size = 48 * 1024, unsigned seed = 1) const;
    // Writes a file below the game folder (relative path) and returns its path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& path) const;
    bool exists(const std::string& path) const;
    void setModifiedTime(const std::string& path, std::int64_t seconds) const;
    std::int64_t modifiedTime(const std::string& path) const;

private:
    std::string m_savedFolder;
};

// Map-like bytes: deterministic for a name and a seed.
std::string mapBytes(const std::string& name, std::size_t size, unsigned seed);

} // namespace ozo::testing

namespace ozo::testing {

// Polls until the condition holds or about ten seconds have passed; for
// commands that a handler starts without waiting.
bool eventually(const std::function<bool()>& condition);

} // namespace ozo::testing
