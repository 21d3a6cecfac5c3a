#pragma once
// Support of the Windows host tests: a temporary game folder under a Windows
// path with blanks in it, the programs built beside the tests (ApplyPPF3,
// MakePPF3, the probe) and the companion batch files, commands that must run
// through the real process start, and the second drive.
#include "core/WindowStyle.h"
#include "platform/SystemPlatform.h"
#include "support/ProcessRuns.h"
#include "support/WindowsFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ozo::winhost {

// The files and folders through 8-bit (ANSI) paths, the test program's
// folder, the scratch folders and the probe's report, shared with the
// end-to-end tests.
using ozo::testing::copyFile;
using ozo::testing::fileExists;
using ozo::testing::FileTime;
using ozo::testing::folderExists;
using ozo::testing::makeFolders;
using ozo::testing::modifiedTime;
using ozo::testing::pathIn;
using ozo::testing::probeReport;
using ozo::testing::readFile;
using ozo::testing::runCommandLine;
using ozo::testing::ScratchFolder;
using ozo::testing::setModifiedTime;
using ozo::testing::temporaryFolder;
using ozo::testing::testProgramFolder;
using ozo::testing::waitForFile;
using ozo::testing::writeFile;

// The folder that the build fills with the programs and companions the tests
// use.
std::string filesFolder();
// "<files folder>\<name>" (ApplyPPF3.exe, MakePPF3.exe, ozo_probe.exe,
// backup.bat, restore.bat, halo.bat, ozodeck_resources.exe).
std::string builtFile(std::string_view name);

// A time two days ago on a whole second, so that a copy's own time cannot
// be mistaken for it.
FileTime pastTime(int extraSeconds = 0);

// runCommandLine (support/ProcessRuns.h) for a command that must start and
// end within its deadline: its exit status, or nothing (and the test fails)
// when it could not be started or did not end.
std::optional<int> exitStatusOf(const std::string& commandLine, WindowStyle style,
                              const std::string& applicationFolder = {});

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
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override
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
