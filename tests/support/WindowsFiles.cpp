#ifdef _WIN32
#include "support/WindowsFiles.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace ozo::testing {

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

std::string temporaryFolder()
{
    char buffer[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    std::string folder(buffer, n);
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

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

ScratchFolder::~ScratchFolder()
{
    // A program that has just ended may still hold its working folder in
    // here for a moment; its removal is then pending and the folders above it
    // are not empty yet.
    for (int attempt = 0; attempt < 100 && GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES; ++attempt) {
        if (attempt > 0)
            Sleep(20);
        removeTree(m_path);
    }
}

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

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(join(folder, "*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = entry.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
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

bool waitForFile(const std::string& path)
{
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (GetTickCount64() < deadline) {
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

} // namespace ozo::testing
#endif
