#include "FileSystem.h"

#include "os/SystemFiles.h"

#include "core/PathStyle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace ozo::os {

using host::fromPath;
using host::toPath;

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

bool writeWholeFile(std::string_view path, std::string_view bytes)
{
    const fs::path target = toPath(resolvePath(path));
    fs::path temporary = target;
    temporary += ".ozo-" + std::to_string(host::processId()) + ".tmp";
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
    if (host::replaceFile(temporary, target))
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
    return host::moveFile(source, target);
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
