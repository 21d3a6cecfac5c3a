#include "GameFolder.h"

#include "os/CurrentFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <sys/stat.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace ozo::testing {

namespace {

void install(const std::string& from, const std::string& folder)
{
    fs::path target = fs::path(folder) / fs::path(from).filename();
    fs::copy_file(from, target, fs::copy_options::overwrite_existing);
}

} // namespace

GameFolder::GameFolder(const std::string& gameFolderName) : m_savedFolder(os::currentFolder())
{
    game = temp / gameFolderName;
    maps = game + "/maps/";
    app = game + "/ozo";
    fs::create_directories(maps);
    for (const char* folder : {"mapsbackup", "ppf", "RapidSwitch", "Downloaded Maps"})
        fs::create_directories(fs::path(app) / folder);
    for (const char* program : {OZO_CMD_BINARY, OZO_APPLYPPF3_BINARY, OZO_MAKEPPF3_BINARY})
        install(program, app);
    for (const char* batch : {"backup.bat", "restore.bat", "halo.bat"})
        install(std::string(OZO_COMPANION_DIR) + "/" + batch, app);
}

GameFolder::~GameFolder() { os::setCurrentFolder(m_savedFolder); }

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
    std::string path = maps + name + ".map";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << mapBytes(name, size, seed);
    setModifiedTime(path, 1100000000);
    return path;
}

std::string GameFolder::write(const std::string& relative, const std::string& bytes) const
{
    fs::path p = fs::path(game) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    return p.string();
}

std::string GameFolder::read(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool GameFolder::exists(const std::string& path) const { return fs::exists(path); }

void GameFolder::setModifiedTime(const std::string& path, std::int64_t seconds) const
{
    struct utimbuf times {static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    if (::utime(path.c_str(), &times) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

std::int64_t GameFolder::modifiedTime(const std::string& path) const
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : -1;
}

} // namespace ozo::testing

#include <chrono>
#include <thread>

namespace ozo::testing {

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
