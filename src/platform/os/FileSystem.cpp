// The file functions' parts that are alike on every system (the system's
// own calls are in posix/FileSystem.cpp and win32/FileSystem.cpp).
#include "platform/os/FileSystem.h"

#include "platform/os/Files.h"
#include "platform/os/SystemFiles.h"

#include "core/PathStyle.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace ozo::os {

using host::fromPath;
using host::toPath;

bool isFile(std::string_view path)
{
    // The error_code overload gives false for a missing or unreadable path instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(toPath(resolvePath(path)), ec);
}

bool isFolder(std::string_view path)
{
    std::error_code ec;
    return fs::is_directory(toPath(resolvePath(path)), ec);
}

namespace {

Failure failureOf(const std::error_code& ec) { return failure(ec.message(), ec); }

} // namespace

Result<> deleteFile(std::string_view path)
{
    std::error_code ec;
    fs::path p = toPath(resolvePath(path));
    // No error with a false answer means nothing is there or it is not a regular file (a folder,
    // say); both are reported as "no such file".
    if (!fs::is_regular_file(p, ec))
        return ec ? failureOf(ec) : failure("no such file", std::make_error_code(std::errc::no_such_file_or_directory));
    // remove also gives false without an error when the file was gone by then.
    if (!fs::remove(p, ec) || ec)
        return ec ? failureOf(ec) : failure("no such file", std::make_error_code(std::errc::no_such_file_or_directory));
    return {};
}

Result<> createFolder(std::string_view path)
{
    std::error_code ec;
    fs::path p = toPath(resolvePath(path));
    // A folder that already exists leaves ec clear, so creating it again succeeds; the check below
    // refuses a non-folder that holds the name.
    fs::create_directory(p, ec);
    if (ec)
        return failureOf(ec);
    if (!fs::is_directory(p, ec))
        return failure("a file of that name is in the way", std::make_error_code(std::errc::file_exists));
    return {};
}

Result<std::string> readWholeFile(std::string_view path)
{
    std::string bytes;
    if (auto read = readWholeFileInto(path, bytes); !read)
        return read.failure();
    return bytes;
}

Result<> writeWholeFile(std::string_view path, std::string_view bytes)
{
    auto file = NewFile::create(path);
    if (!file)
        return file.failure();
    // Returning here drops the NewFile uncommitted, which removes its temporary file and leaves
    // any old file untouched.
    if (auto written = file->append(bytes); !written)
        return written;
    return file->commit();
}

Result<> renameFile(std::string_view from, std::string_view to)
{
    const std::string source = resolvePath(from);
    if (!isFile(source) && !isFolder(source))
        return failure("no such file", std::make_error_code(std::errc::no_such_file_or_directory));
    // The destination's folder is resolved and its last name kept as typed: "Maps/omega.MAP"
    // becomes resolvePath("Maps/") + "omega.MAP"; a bare name has no folder and stays as it is.
    const PathStyle style = nativePathStyle();
    const std::string_view name = lastComponent(style, to);
    const std::string_view folder = to.substr(0, to.size() - name.size());
    const std::string target = (folder.empty() ? std::string() : resolvePath(folder)) + std::string(name);
    // The same file under a name that differs only in case.
    const bool onlyTheCaseChanges = sameFile(source, target);
    // The resolved target also finds a file whose name differs only in case, such as "Omega.map"
    // for "omega.map"; when that file is the source itself the check is skipped, or a rename that
    // only changes case would always be refused.
    if (!onlyTheCaseChanges && (existsExactly(target) || existsExactly(resolvePath(target))))
        return failure("the new name is taken", std::make_error_code(std::errc::file_exists));
    return host::moveFile(source, target, onlyTheCaseChanges);
}

bool sameFile(std::string_view a, std::string_view b)
{
    std::error_code ec;
    // A path that does not exist sets ec or gives false, so both paths must exist to count as the
    // same.
    return fs::equivalent(toPath(resolvePath(a)), toPath(resolvePath(b)), ec) && !ec;
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // star is the position of the last '*' seen, mark the name position it is currently matched up
    // to; only the last star is kept, because what the earlier ones matched can stay as it is.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (n < name.size()) {
        // "*.vbs" against "a.VBS": the star first matches nothing, 'a' fails against '.', the star
        // takes "a", and ".VBS" then matches letter by letter.
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // The star swallows one more letter of the name and the rest of the pattern is tried
            // again from there.
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing; an empty pattern matches only an empty name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool existsAtAll(std::string_view path)
{
    std::error_code ec;
    return fs::exists(toPath(resolvePath(path)), ec) && !ec;
}

namespace {

// The failure of a step on a file, naming the file.
Failure failureOn(std::string_view path, const Failure& why)
{
    return failure("\"" + std::string(path) + "\": " + why.reason, why.code);
}

} // namespace

Result<bool> sameContent(std::string_view a, std::string_view b)
{
    auto first = ExistingFile::open(a, ExistingFile::Access::Read);
    if (!first)
        return failureOn(a, first.failure());
    auto second = ExistingFile::open(b, ExistingFile::Access::Read);
    if (!second)
        return failureOn(b, second.failure());
    // Files of different lengths differ without a byte being read.
    if (first->size() != second->size())
        return false;
    // Large blocks keep the reads at the disk's pace; two buffers of this
    // size are all the memory the comparison takes.
    constexpr std::size_t blockSize = std::size_t{4} << 20;
    const std::uint64_t length = first->size();
    // The buffers are no larger than the file, and an empty file needs no read and compares equal;
    // a 10 MiB file is read in blocks of 4, 4 and 2 MiB.
    std::vector<char> blockA(static_cast<std::size_t>(std::min<std::uint64_t>(length, blockSize)));
    std::vector<char> blockB(blockA.size());
    for (std::uint64_t offset = 0; offset < length; offset += blockSize) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(length - offset, blockSize));
        if (auto read = first->readAt(offset, blockA.data(), n); !read)
            return failureOn(a, read.failure());
        if (auto read = second->readAt(offset, blockB.data(), n); !read)
            return failureOn(b, read.failure());
        if (std::memcmp(blockA.data(), blockB.data(), n) != 0)
            return false;
    }
    return true;
}

Result<std::string> readFileStart(std::string_view path, std::size_t count)
{
    auto file = ExistingFile::open(path, ExistingFile::Access::Read);
    if (!file)
        return file.failure();
    // A count past the end is cut to the file's length; a count of zero or an empty file gives an
    // empty string without a read.
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), count)), '\0');
    if (!bytes.empty())
        if (auto read = file->readAt(0, bytes.data(), bytes.size()); !read)
            return read.failure();
    return bytes;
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
        // is_regular_file follows links, so a link to a regular file is listed; an entry whose
        // kind cannot be read is skipped.
        if (!entry.is_regular_file(entryError))
            continue;
        std::string name = fromPath(entry.path().filename());
        if (wildcardMatch(pattern, name))
            names.push_back(name);
    }
    // Names that differ only in case compare equal here, and std::sort keeps no fixed order
    // between them.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return asciiLower(a) < asciiLower(b); });
    return names;
}

} // namespace ozo::os
