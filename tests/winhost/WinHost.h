#pragma once
// Support of the Windows host tests: a temporary game folder under a Windows
// path with blanks in it, the programs built beside the tests (ApplyPPF3,
// MakePPF3, the probe) and the companion batch files, commands run through
// the real process start with a time limit, and the second drive.
#include "SystemPlatform.h"
#include "core/WindowStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ozo::winhost {

// "<a>\<b>" with exactly one backslash between them.
std::string join(std::string_view a, std::string_view b);

// The folder of this test program and the one that the build fills with the
// programs and companions the tests use.
std::string testProgramFolder();
std::string filesFolder();
// "<files folder>\<name>" (ApplyPPF3.exe, MakePPF3.exe, ozo_probe.exe,
// backup.bat, restore.bat, halo.bat, ozodeck_resources.exe).
std::string builtFile(std::string_view name);

// A fresh folder "<parent>\ozo win <number>" (a blank on purpose, unless
// another prefix is given), removed with its content at the end.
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

// Files, through the Windows API with 8-bit (ANSI) paths.
void makeFolders(const std::string& folder);
void writeFile(const std::string& path, std::string_view bytes);
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
void copyFile(const std::string& from, const std::string& to);
// Last-modified time in 100 ns steps since 1601, and setting it.
std::uint64_t modifiedTicks(const std::string& path);
void setModifiedTicks(const std::string& path, std::uint64_t ticks);
// A time two days ago on a whole second, so that a copy's own time cannot
// be mistaken for it.
std::uint64_t pastTicks(int extraSeconds = 0);

// The Windows temporary folder (GetTempPath), without a trailing backslash.
std::string temporaryFolder();

// Starts a command line through ozo::os::startCommandLine and waits for it
// (at most a minute, then the test fails); its exit status, or nothing when
// it could not be started (error says why).
std::optional<int> runAndWait(const std::string& commandLine, WindowStyle style,
                              const std::string& applicationFolder = {}, std::string* error = nullptr);

// Waits until the file exists (at most 30 seconds).
bool waitForFile(const std::string& path);

// What the probe recorded about its start: module, cwd, line, show. Waits
// for the report of the probe at that path to appear.
std::optional<std::map<std::string, std::string>> probeReport(const std::string& probePath);

// Sets or clears an environment variable of this process (inherited by the
// programs it starts).
void setEnvironment(const char* name, const char* value);

// The second drive that the tests use: OZO_SECOND_DRIVE ("E:"), or nothing
// when it is not set or names no drive.
std::optional<std::string> secondDrive();

// The real system's platform; the dialogs, which these tests never reach,
// fail the test.
class TestPlatform final : public SystemPlatform {
public:
    using SystemPlatform::SystemPlatform;
    void showMessage(const std::string& text) override { ADD_FAILURE() << "message: " << text; }
    bool askYesNo(const std::string& text) override
    {
        ADD_FAILURE() << "question: " << text;
        return false;
    }
    std::optional<FileDialogChoice> openFileDialog(const FileDialogRequest&) override
    {
        ADD_FAILURE() << "file dialog";
        return std::nullopt;
    }
    void endProgram() override { ADD_FAILURE() << "the program would end"; }
};

// Keeps the current drive, the current folder and the per-drive folders as
// they were, and puts them back at the end of each test.
class WinHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string m_folder;
    std::map<char, std::string> m_driveFolders;
};

// A temporary game folder: "<temp>\ozo win N\My Halo" with its maps folder
// (a few .map files of known bytes and times) and the application folder
// "ozo" holding the companion batch files, ApplyPPF3, MakePPF3 and the empty
// folders of an installation.
class GameFolderTest : public WinHostTest {
protected:
    void SetUp() override;

    std::optional<ScratchFolder> scratch;
    std::string game;        // ...\My Halo
    std::string application; // ...\My Halo\ozo
    std::string maps;        // ...\My Halo\maps\ (with the trailing backslash)

    // The bytes of the stock map made for a name.
    static std::string mapBytes(std::string_view name);
    static constexpr const char* mapNames[] = {"bloodgulch", "dangercanyon", "ui"};
};

} // namespace ozo::winhost
