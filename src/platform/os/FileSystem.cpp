#include "FileSystem.h"

#include "AnsiText.h"

#include "core/PathStyle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace ozo::os {

namespace {

#ifdef _WIN32
// std::filesystem would read 8-bit text as UTF-8: paths go through the ANSI
// code page both ways.
fs::path toPath(std::string_view text) { return fs::path(widenAnsi(text)); }

std::string fromPath(const fs::path& path) { return narrowAnsi(path.native()); }
#else
fs::path toPath(std::string_view text) { return fs::path(std::string(text)); }

std::string fromPath(const fs::path& path) { return path.native(); }
#endif

#ifndef _WIN32
bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case.
std::optional<std::string> findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (equalsIgnoreCase(candidate, name)) {
            found = std::string(candidate);
            break;
        }
    }
    ::closedir(dir);
    return found;
}
#endif

} // namespace

std::string resolvePath(std::string_view path)
{
#ifdef _WIN32
    return std::string(path);
#else
    std::string whole(path);
    if (whole.empty() || exists(whole))
        return whole;
    std::string resolved;
    std::size_t i = 0;
    if (whole[0] == '/') {
        resolved = "/";
        i = 1;
    }
    bool matching = true;
    while (i <= whole.size()) {
        std::size_t next = whole.find('/', i);
        if (next == std::string::npos)
            next = whole.size();
        std::string component = whole.substr(i, next - i);
        if (!component.empty()) {
            std::string folder = resolved.empty() ? "." : resolved;
            std::string candidate = (resolved.empty() || resolved.back() == '/') ? resolved + component
                                                                                    : resolved + "/" + component;
            if (matching && component != "." && component != ".." && !exists(candidate)) {
                if (auto entry = findEntryIgnoringCase(folder, component)) {
                    candidate = (resolved.empty() || resolved.back() == '/') ? resolved + *entry
                                                                              : resolved + "/" + *entry;
                } else {
                    matching = false;
                }
            }
            resolved = candidate;
        }
        if (next < whole.size() && next + 1 == whole.size())
            resolved += '/'; // keep a trailing separator
        i = next + 1;
    }
    return resolved;
#endif
}

std::optional<FileFacts> fileFacts(std::string_view path)
{
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(widenAnsi(path).c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // FILETIME counts 100 ns steps since 1601-01-01; whole seconds since 1970,
    // rounded down.
    const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32)
                                                         | data.ftLastWriteTime.dwLowDateTime);
    const std::int64_t sinceEpoch = ticks - 116444736000000000LL;
    FileFacts facts;
    facts.modifiedSeconds = sinceEpoch >= 0 ? sinceEpoch / 10000000 : -((-sinceEpoch + 9999999) / 10000000);
    facts.length = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return facts;
#else
    std::error_code ec;
    fs::path p = toPath(resolvePath(path));
    auto status = fs::status(p, ec);
    if (ec || !fs::is_regular_file(status))
        return std::nullopt;
    FileFacts facts;
    facts.length = fs::file_size(p, ec);
    if (ec)
        return std::nullopt;
    struct stat st;
    if (::stat(p.c_str(), &st) != 0)
        return std::nullopt;
    facts.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
#endif
    return facts;
}

bool isFile(std::string_view path)
{
    std::error_code ec;
    return fs::is_regular_file(toPath(resolvePath(path)), ec);
}

bool isFolder(std::string_view path)
{
    std::error_code ec;
    return fs::is_directory(toPath(resolvePath(path)), ec);
}

bool deleteFile(std::string_view path)
{
    std::error_code ec;
    fs::path p = toPath(resolvePath(path));
    if (!fs::is_regular_file(p, ec))
        return false;
    return fs::remove(p, ec) && !ec;
}

bool createFolder(std::string_view path)
{
    std::error_code ec;
    fs::path p = toPath(resolvePath(path));
    fs::create_directory(p, ec);
    return !ec && fs::is_directory(p, ec);
}

bool canCreateFilesIn(std::string_view folder)
{
    std::string probe = resolvePath(folder);
#ifdef _WIN32
    probe += "\\ozo-write-check-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE file = CreateFileW(toPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
#else
    probe += "/.ozo-write-check-" + std::to_string(::getpid()) + ".tmp";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
#endif
}

std::optional<std::string> readWholeFile(std::string_view path)
{
    std::ifstream in(toPath(resolvePath(path)), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

namespace {

// Moves a file onto a name, replacing what is there in one step.
bool replaceWith(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

} // namespace

bool writeWholeFile(std::string_view path, std::string_view bytes)
{
    const fs::path target = toPath(resolvePath(path));
#ifdef _WIN32
    const std::string id = std::to_string(GetCurrentProcessId());
#else
    const std::string id = std::to_string(::getpid());
#endif
    fs::path temporary = target;
    temporary += ".ozo-" + id + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
        }
        if (!out || out.fail()) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    if (replaceWith(temporary, target))
        return true;
    std::error_code ec;
    fs::remove(temporary, ec);
    return false;
}

bool renameFile(std::string_view from, std::string_view to)
{
    std::error_code ec;
    const fs::path source = toPath(resolvePath(from)), target = toPath(resolvePath(to));
    if (!fs::is_regular_file(source, ec) || fs::exists(target, ec))
        return false;
#ifdef _WIN32
    return MoveFileExW(source.c_str(), target.c_str(), 0) != 0;
#else
    return ::rename(source.c_str(), target.c_str()) == 0;
#endif
}

bool sameFile(std::string_view a, std::string_view b)
{
    std::error_code ec;
    return fs::equivalent(toPath(resolvePath(a)), toPath(resolvePath(b)), ec) && !ec;
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<std::vector<std::string>> listFiles(std::string_view folder, std::string_view pattern)
{
    std::error_code ec;
    fs::directory_iterator it(toPath(resolvePath(folder)), ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : it) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError))
            continue;
        std::string name = fromPath(entry.path().filename());
        if (wildcardMatch(pattern, name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return asciiLower(a) < asciiLower(b); });
    return names;
}

} // namespace ozo::os
