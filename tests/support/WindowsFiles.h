#pragma once
// Files and folders for tests on Windows (or under Wine), through the
// Windows API with 8-bit paths in the ANSI code page, as the program's own
// paths are; the folder of the running test program, beside which the build
// puts the programs and companions that the tests copy (see
// ozo_copy_beside in tests/CMakeLists.txt); and the report of the probe, the
// stand-in program that records how it was started.
#ifdef _WIN32
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::testing {

// "<a>\<b>" with exactly one backslash between them.
std::string join(std::string_view a, std::string_view b);

// The folder of this test program.
std::string testProgramFolder();

// The Windows temporary folder (GetTempPath), without a trailing backslash.
std::string temporaryFolder();

// A fresh folder "<parent>\<prefix><number>" (with a blank on purpose,
// unless another prefix is given), removed with its content at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent, const std::string& prefix = "ozo win ");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(std::string_view name) const { return join(m_path, name); }

private:
    std::string m_path;
};

void makeFolders(const std::string& folder);
void writeFile(const std::string& path, std::string_view bytes);
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
void copyFile(const std::string& from, const std::string& to);
// Removes a folder with everything in it.
void removeTree(const std::string& folder);
// The names of the files and folders in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);
// Last-modified time in 100 ns steps since 1601, and setting it.
std::uint64_t modifiedTicks(const std::string& path);
void setModifiedTicks(const std::string& path, std::uint64_t ticks);

// Waits until the file exists (at most 30 seconds).
bool waitForFile(const std::string& path);

// What the probe at that path recorded about its start (module, cwd, line,
// args, show), once its report has appeared.
std::optional<std::map<std::string, std::string>> probeReport(const std::string& probePath);

} // namespace ozo::testing
#endif
