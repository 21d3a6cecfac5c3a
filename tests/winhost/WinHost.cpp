#include "WinHost.h"

#include "os/Process.h"

#include <windows.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <vector>

namespace ozo::winhost {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void removeTree(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(join(folder, "*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = join(folder, name);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string environmentVariable(const char* name)
{
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return {};
    std::string value(size, '\0');
    value.resize(GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

} // namespace

std::string join(std::string_view a, std::string_view b)
{
    std::string path(a);
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    while (!b.empty() && b.front() == '\\')
        b.remove_prefix(1);
    return path + std::string(b);
}

std::string testProgramFolder()
{
    std::string path(MAX_PATH, '\0');
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return folderOf(path);
}

std::string filesFolder() { return join(testProgramFolder(), "winhost-files"); }

std::string builtFile(std::string_view name) { return join(filesFolder(), name); }

ScratchFolder::ScratchFolder(const std::string& parent, const std::string& prefix)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = join(parent, prefix + std::to_string(random() % 1000000));
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            m_path = candidate;
            return;
        }
    }
    fail("cannot create a scratch folder in " + parent);
}

ScratchFolder::~ScratchFolder() { removeTree(m_path); }

void makeFolders(const std::string& folder)
{
    if (folderExists(folder))
        return;
    std::string parent = folderOf(folder);
    if (!parent.empty() && parent.size() > 2)
        makeFolders(parent);
    if (!CreateDirectoryA(folder.c_str(), nullptr) && !folderExists(folder))
        fail("cannot create " + folder);
}

void writeFile(const std::string& path, std::string_view bytes)
{
    makeFolders(folderOf(path));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("cannot create " + path);
    DWORD written = 0;
    bool done = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size();
    CloseHandle(file);
    if (!done)
        fail("cannot write " + path);
}

std::optional<std::string> readFile(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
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

void copyFile(const std::string& from, const std::string& to)
{
    makeFolders(folderOf(to));
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        fail("cannot copy " + from + " to " + to);
}

std::uint64_t modifiedTicks(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

void setModifiedTicks(const std::string& path, std::uint64_t ticks)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("cannot open " + path);
    FILETIME time{static_cast<DWORD>(ticks & 0xffffffffu), static_cast<DWORD>(ticks >> 32)};
    bool done = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    if (!done)
        fail("cannot set the time of " + path);
}

std::uint64_t pastTicks(int extraSeconds)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    std::uint64_t seconds = ticks / 10000000 - 2 * 24 * 3600 + static_cast<std::uint64_t>(extraSeconds);
    return seconds * 10000000;
}

std::string temporaryFolder()
{
    char buffer[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    std::string folder(buffer, n);
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

std::optional<int> runAndWait(const std::string& commandLine, WindowStyle style, const std::string& applicationFolder,
                              std::string* error)
{
    os::StartOptions options;
    options.style = style;
    options.waited = true;
    options.applicationFolder = applicationFolder;
    std::string why;
    auto process = os::startCommandLine(commandLine, options, &why);
    if (!process) {
        if (error)
            *error = why;
        else
            ADD_FAILURE() << why;
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto status = process->poll())
            return status;
        Sleep(20);
    }
    ADD_FAILURE() << "still running after a minute: " << commandLine;
    return -1;
}

bool waitForFile(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fileExists(path))
            return true;
        Sleep(20);
    }
    return false;
}

std::optional<std::map<std::string, std::string>> probeReport(const std::string& probePath)
{
    const std::string path = probePath + ".txt";
    if (!waitForFile(path))
        return std::nullopt;
    auto text = readFile(path);
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string> report;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find("\r\n", start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
        start = end + 2;
    }
    return report;
}

void setEnvironment(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

std::optional<std::string> secondDrive()
{
    std::string drive = environmentVariable("OZO_SECOND_DRIVE");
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
    for (int i = 0; i < 3000; ++i)
        bytes += "Halo map " + std::string(name) + " " + std::to_string(i) + "\n";
    return bytes;
}

void GameFolderTest::SetUp()
{
    WinHostTest::SetUp();
    scratch.emplace(temporaryFolder());
    game = *scratch / "My Halo";
    application = join(game, "ozo");
    maps = join(game, "maps") + "\\";
    int second = 0;
    for (const char* name : mapNames) {
        const std::string path = maps + name + ".map";
        writeFile(path, mapBytes(name));
        setModifiedTicks(path, pastTicks(second++));
    }
    for (const char* folder : {"mapsbackup", "ppf", "RapidSwitch", "Downloaded Maps"})
        makeFolders(join(application, folder));
    for (const char* file : {"backup.bat", "restore.bat", "halo.bat", "ApplyPPF3.exe", "MakePPF3.exe"})
        copyFile(builtFile(file), join(application, file));
}

} // namespace ozo::winhost
