/*
 * Implements the helpers declared in WinHost.h: paths of the files the build puts beside the
 * tests, environment access, times in the past and the two fixtures. WinHostTest records the
 * current folder and the hidden per-drive folder variables in SetUp and restores them in TearDown,
 * which also clears both probe variables so that one test's settings never reach the next.
 * GameFolderTest calls that SetUp first, then fills a scratch game folder with maps of known bytes
 * and times and with the folders and companions of an installation.
 */
#include "winhost/WinHost.h"

#include <windows.h>

#include <chrono>

namespace ozo::winhost {

namespace {

std::string environmentVariable(const char* name)
{
    // The first call returns the size needed including the terminator, and the second returns the
    // length without it, so the resize drops the trailing NUL; an unset variable gives an empty
    // string.
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return {};
    std::string value(size, '\0');
    value.resize(GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

} // namespace

std::string filesFolder() { return pathIn(testProgramFolder(), "winhost-files"); }

std::string builtFile(std::string_view name) { return pathIn(filesFolder(), std::string(name)); }

FileTime pastTime(int extraSeconds)
{
    using std::chrono::seconds;
    const auto now = std::chrono::duration_cast<seconds>(std::chrono::system_clock::now().time_since_epoch());
    // Whole seconds since the epoch, less two days: pastTime(2) is now minus 172798 seconds.
    return FileTime{static_cast<std::int64_t>(now.count()) - 2 * 24 * 3600 + extraSeconds, 0};
}

std::optional<int> exitStatusOf(const std::string& commandLine, WindowStyle style, const std::string& applicationFolder)
{
    auto status = runCommandLine(commandLine, style, applicationFolder);
    if (!status) {
        // ADD_FAILURE marks the test failed but lets it go on, so callers must check the result.
        ADD_FAILURE() << status.reason();
        return std::nullopt;
    }
    return *status;
}

void setEnvironment(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

std::optional<std::string> secondDrive()
{
    std::string drive = environmentVariable("OZO_SECOND_DRIVE");
    // Only the letter and colon are kept, so "E:\temp" becomes "E:", and the drive's root folder
    // must exist.
    if (drive.size() < 2 || drive[1] != ':')
        return std::nullopt;
    drive.resize(2);
    if (!folderExists(drive + "\\"))
        return std::nullopt;
    return drive;
}

void WinHostTest::SetUp()
{
    char folder[MAX_PATH * 4];
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    m_folder.assign(folder, n);
    // The "=C:"-style variables hold each drive's current folder; an empty recorded value later
    // deletes the variable, so any that a test created do not outlive it.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char name[] = {'=', letter, ':', '\0'};
        m_driveFolders[letter] = environmentVariable(name);
    }
}

void WinHostTest::TearDown()
{
    SetCurrentDirectoryA(m_folder.c_str());
    for (const auto& [letter, folder] : m_driveFolders) {
        const char name[] = {'=', letter, ':', '\0'};
        SetEnvironmentVariableA(name, folder.empty() ? nullptr : folder.c_str());
    }
    setEnvironment("OZO_PROBE_EXIT", nullptr);
    setEnvironment("OZO_PROBE_WAIT_FOR", nullptr);
}

std::string GameFolderTest::mapBytes(std::string_view name)
{
    std::string bytes;
    // Every line carries the name and its number, so each map's bytes differ from those of the
    // others.
    for (int i = 0; i < 3000; ++i)
        bytes += "Halo map " + std::string(name) + " " + std::to_string(i) + "\n";
    return bytes;
}

void GameFolderTest::SetUp()
{
    WinHostTest::SetUp();
    scratch.emplace(temporaryFolder());
    game = *scratch / "My Halo";
    application = pathIn(game, "ozo");
    maps = pathIn(game, "maps") + "\\";
    int second = 0;
    for (const char* name : mapNames) {
        const std::string path = maps + name + ".map";
        writeFile(path, mapBytes(name));
        // Each map is one second later than the one before: bloodgulch at pastTime(0),
        // dangercanyon at pastTime(1) and ui at pastTime(2).
        setModifiedTime(path, pastTime(second++));
    }
    for (const char* folder : {"mapsbackup", "ppf", "RapidSwitch", "Downloaded Maps"})
        makeFolders(pathIn(application, folder));
    for (const char* file : {"backup.bat", "restore.bat", "halo.bat", "ApplyPPF3.exe", "MakePPF3.exe"})
        copyFile(builtFile(file), pathIn(application, file));
}

} // namespace ozo::winhost
