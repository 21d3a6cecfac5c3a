// The file functions' Windows parts: 8-bit paths in the ANSI code page,
// widened for the system's calls.
#include "platform/os/FileSystem.h"
#include "platform/os/SystemFiles.h"

#include "platform/os/AnsiText.h"

#include <windows.h>

namespace fs = std::filesystem;

namespace ozo::os {

namespace host {

// std::filesystem would read 8-bit text as UTF-8: paths go through the ANSI
// code page both ways.
fs::path toPath(std::string_view text) { return fs::path(widenAnsi(text)); }

std::string fromPath(const fs::path& path) { return narrowAnsi(path.native()); }

unsigned long processId() { return GetCurrentProcessId(); }

Result<> moveFile(const std::string& from, const std::string& to, bool replace)
{
    if (replace) {
        // Only the case changes. Windows takes that in one move; Wine reports
        // success and keeps the old spelling. Through a name of its own (not
        // a temporary file's name, which a later run would clean away), the
        // new spelling holds on both.
        const std::string between = to + ".ozo-case";
        if (!MoveFileExW(toPath(from).c_str(), toPath(between).c_str(), 0))
            return lastSystemFailure();
        if (!MoveFileExW(toPath(between).c_str(), toPath(to).c_str(), 0)) {
            Failure failed = lastSystemFailure();
            MoveFileExW(toPath(between).c_str(), toPath(from).c_str(), 0);
            return failed;
        }
        return {};
    }
    if (!MoveFileExW(toPath(from).c_str(), toPath(to).c_str(), 0))
        return lastSystemFailure();
    return {};
}

} // namespace host

using host::toPath;

std::string resolvePath(std::string_view path)
{
    return std::string(path);
}

std::optional<FileFacts> fileFacts(std::string_view path)
{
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
}

std::optional<ChangeStamp> changeStamp(std::string_view path)
{
    HANDLE file = CreateFileW(widenAnsi(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FILE_BASIC_INFO info;
    const bool read = GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)
        && !(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    if (!read)
        return std::nullopt;
    return ChangeStamp{static_cast<std::int64_t>(info.ChangeTime.QuadPart) * 100, 0};
}

Result<std::string> createTemporaryFile(std::string_view prefix)
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return host::lastSystemFailure();
    wchar_t path[MAX_PATH + 1];
    // Creates the file under a name that no file has.
    if (GetTempFileNameW(folder, widenAnsi(prefix.substr(0, 3)).c_str(), 0, path) == 0)
        return host::lastSystemFailure();
    return narrowAnsi(path);
}

bool isExecutableFile(std::string_view path) { return isFile(path); }

bool isReadOnlyFile(std::string_view path)
{
    const DWORD attributes = GetFileAttributesW(widenAnsi(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
        && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool existsExactly(std::string_view path)
{
    return GetFileAttributesW(widenAnsi(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool canCreateFilesIn(std::string_view folder)
{
    std::string probe = resolvePath(folder);
    probe += "\\ozo-write-check-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE file = CreateFileW(toPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace ozo::os
