#include "support/GameFolder.h"

#include "platform/os/CurrentFolder.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <utime.h>
#endif

namespace ozo::testing {

std::string pathIn(const std::string& folder, const std::string& relative)
{
    std::string path = folder;
    if (!path.empty() && path.back() != separator)
        path += separator;
    for (char c : relative)
        path += c == '/' ? separator : c;
    return path;
}

#ifdef _WIN32

namespace {

// FILETIME counts 100 ns steps since 1601-01-01.
constexpr std::int64_t ticksPerSecond = 10000000;
constexpr std::int64_t epochSeconds = 11644473600; // from 1601 to 1970

// The programs and companions that the build copies beside each end-to-end
// test program.
std::string builtFile(const std::string& name) { return join(join(testProgramFolder(), "e2e-files"), name); }

} // namespace

std::string readBytes(const std::string& path) { return readFile(path).value_or(""); }

std::string writeBytes(const std::string& path, const std::string& bytes)
{
    writeFile(path, bytes);
    return path;
}

bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void makeFolder(const std::string& path) { makeFolders(path); }

void copyPath(const std::string& from, const std::string& to) { copyFile(from, to); }

void removePath(const std::string& path)
{
    if (!(folderExists(path) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str())))
        throw std::runtime_error("cannot remove " + path + " (error " + std::to_string(GetLastError()) + ")");
}

std::vector<std::string> namesIn(const std::string& folder) { return folderEntries(folder); }

void setModifiedTime(const std::string& path, std::int64_t seconds)
{
    setModifiedTicks(path, static_cast<std::uint64_t>((seconds + epochSeconds) * ticksPerSecond));
}

std::int64_t modifiedTime(const std::string& path)
{
    const std::uint64_t ticks = modifiedTicks(path);
    return ticks == 0 ? -1 : static_cast<std::int64_t>(ticks / ticksPerSecond) - epochSeconds;
}

E2eFolder::E2eFolder() : m_savedFolder(os::currentFolder()), m_folder(temporaryFolder(), "ozo e2e "), m_path(m_folder.path())
{
    // The letters of the tests' paths outside ASCII are those of code page
    // 1252; another ANSI code page would read their bytes as other letters.
    if (GetACP() != 1252)
        throw std::runtime_error("the ANSI code page is " + std::to_string(GetACP()) + ", not 1252");
}

std::string installCompanion(const std::string& name, const std::string& folder)
{
    const bool batch = name.size() > 4 && name.compare(name.size() - 4, 4, ".bat") == 0;
    const std::string file = batch ? name : name + programSuffix;
    const std::string target = pathIn(folder, file);
    copyFile(builtFile(file), target);
    return target;
}

std::string installStandIn(const std::string& pathWithoutSuffix)
{
    // The probe built for the Windows host tests writes "<its path>.txt".
    const std::string program = pathWithoutSuffix + programSuffix;
    copyFile(builtFile("ozo_probe.exe"), program);
    return program;
}

bool hasStarted(const std::string& standIn) { return fileExists(standIn + ".txt"); }

std::optional<StartRecord> awaitStart(const std::string& standIn)
{
    if (!eventually([&] { return hasStarted(standIn); }))
        return std::nullopt;
    auto report = probeReport(standIn);
    if (!report)
        return std::nullopt;
    StartRecord record;
    record.folder = (*report)["cwd"];
    const std::string& arguments = (*report)["args"]; // each one followed by '|'
    for (std::size_t start = 0, bar; (bar = arguments.find('|', start)) != std::string::npos; start = bar + 1)
        record.arguments.push_back(arguments.substr(start, bar - start));
    return record;
}

#else

namespace fs = std::filesystem;

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string writeBytes(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
    return path;
}

bool pathExists(const std::string& path) { return fs::exists(path); }

void makeFolder(const std::string& path) { fs::create_directories(path); }

void copyPath(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void removePath(const std::string& path) { fs::remove(path); }

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void setModifiedTime(const std::string& path, std::int64_t seconds)
{
    struct utimbuf times {static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    if (::utime(path.c_str(), &times) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

std::int64_t modifiedTime(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : -1;
}

E2eFolder::E2eFolder() : m_savedFolder(os::currentFolder()), m_path(m_folder.str()) {}

std::string installCompanion(const std::string& name, const std::string& folder)
{
    std::string from;
    if (name == "cmd")
        from = OZO_CMD_BINARY;
    else if (name == "ApplyPPF3")
        from = OZO_APPLYPPF3_BINARY;
    else if (name == "MakePPF3")
        from = OZO_MAKEPPF3_BINARY;
    else
        from = std::string(OZO_COMPANION_DIR) + "/" + name;
    const std::string target = pathIn(folder, name);
    fs::create_directories(folder);
    fs::copy_file(from, target, fs::copy_options::overwrite_existing);
    return target;
}

std::string installStandIn(const std::string& pathWithoutSuffix)
{
    // Its working folder, its argument count and its arguments, one a line,
    // then "end" once the report is whole.
    const std::string report = pathWithoutSuffix + ".txt";
    writeBytes(pathWithoutSuffix, "#!/bin/sh\n{ pwd -P; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                                  "echo end; } > '" + report + "'\n");
    fs::permissions(pathWithoutSuffix, fs::perms::owner_all);
    return pathWithoutSuffix;
}

bool hasStarted(const std::string& standIn) { return fs::exists(standIn + ".txt"); }

std::optional<StartRecord> awaitStart(const std::string& standIn)
{
    std::string text;
    if (!eventually([&] {
            text = readBytes(standIn + ".txt");
            return text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0;
        }))
        return std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    StartRecord record;
    record.folder = lines.at(0);
    const std::size_t count = std::stoul(lines.at(1));
    if (lines.size() != count + 3)
        return std::nullopt;
    record.arguments.assign(lines.begin() + 2, lines.begin() + 2 + static_cast<std::ptrdiff_t>(count));
    return record;
}

#endif

bool enterFolder(const std::string& folder) { return os::setCurrentDrive(folder) && os::setCurrentFolder(folder); }

E2eFolder::~E2eFolder() { enterFolder(m_savedFolder); }

std::string E2eFolder::write(const std::string& relative, const std::string& bytes) const
{
    return writeBytes(*this / relative, bytes);
}

GameFolder::GameFolder(const std::string& gameFolderName)
{
    game = temp / gameFolderName;
    maps = pathIn(game, "maps") + separator;
    app = pathIn(game, "ozo");
    makeFolder(maps);
    for (const char* folder : {"mapsbackup", "ppf", "RapidSwitch", "Downloaded Maps"})
        makeFolder(pathIn(app, folder));
    for (const char* companion : {"ApplyPPF3", "MakePPF3", "backup.bat", "restore.bat", "halo.bat"})
        installCompanion(companion, app);
#ifndef _WIN32
    installCompanion("cmd", app); // Windows has its own cmd.exe
#endif
}

std::string mapBytes(const std::string& name, std::size_t size, unsigned seed)
{
    std::mt19937 random(seed * 7919u + static_cast<unsigned>(std::hash<std::string>{}(name)));
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

std::string GameFolder::writeMap(const std::string& name, std::size_t size, unsigned seed) const
{
    const std::string path = writeBytes(maps + name + ".map", mapBytes(name, size, seed));
    testing::setModifiedTime(path, 1100000000);
    return path;
}

std::string GameFolder::write(const std::string& relative, const std::string& bytes) const
{
    return writeBytes(at(relative), bytes);
}

bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 400; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return condition();
}

} // namespace ozo::testing
