// Open files on Windows: handles with positioned reads and writes, a
// temporary file made with CREATE_NEW in the folder of the final path and
// moved over it. Paths are the program's 8-bit text in the ANSI code page.
#include "platform/os/Files.h"

#include "platform/os/FileSystem.h"
#include "platform/os/SystemFiles.h"

#include <utility>
#include <vector>

#include <windows.h>

namespace ozo::os {

namespace host {

// Turns a Windows error code into a Failure. Its text is the system's own message where
// FormatMessage finds one, and otherwise "error N". The raw code is kept as a system_category
// error_code.
Failure systemFailure(int code)
{
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
    // through &text. That is why the pointer is cast and later handed to LocalFree.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPSTR>(&text), 0,
                                        nullptr);
    std::string message = length && text ? std::string(text, length) : "error " + std::to_string(code);
    if (text)
        LocalFree(text);
    // Strips trailing periods, CR and LF so that the message can sit inside a longer sentence,
    // e.g. "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return failure(std::move(message), std::error_code(code, std::system_category()));
}

// GetLastError has to be read right after the failing call, before any other call can overwrite
// it.
Failure lastSystemFailure() { return systemFailure(static_cast<int>(GetLastError())); }

Result<> closeFile(std::intptr_t handle)
{
    if (!CloseHandle(reinterpret_cast<HANDLE>(handle)))
        return lastSystemFailure();
    return {};
}

Result<> flushFile(std::intptr_t handle)
{
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(handle)))
        return lastSystemFailure();
    return {};
}

// There is no folder flush here, so the call reports success without doing anything.
Result<> flushFolder(const std::string&) { return {}; }

void removeFile(const std::string& path) { DeleteFileW(toPath(path).c_str()); }

Result<> replaceFile(const std::string& from, const std::string& to)
{
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite the target. MOVEFILE_WRITE_THROUGH makes
    // the call return only once the move has reached the disk.
    if (!MoveFileExW(toPath(from).c_str(), toPath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return lastSystemFailure();
    return {};
}

bool processHasEnded(unsigned long id)
{
    if (id == 0)
        return false; // the system's idle process, never a writer
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no process of that id (access denied: one runs)
    // A process that has ended can still be opened while a handle to it is held.
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

} // namespace host

using host::lastSystemFailure;

void failWritesPastTheFileSizeLimit() {}

namespace {

HANDLE native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile and WriteFile take a DWORD count, so transfers go in pieces of at most 2^30 bytes. For
// example, 3 GiB goes as three pieces of 1 GiB.
constexpr DWORD largestPiece = DWORD{1} << 30;

// Splits the 64-bit offset into the two 32-bit halves that OVERLAPPED holds. For example, offset
// 0x100000010 gives OffsetHigh 1 and Offset 0x10.
OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Writes every byte, at the offset or (positioned false) where the file
// pointer stands.
Result<> writeAll(HANDLE file, const char* p, std::size_t n, std::uint64_t offset, bool positioned,
                  std::uint64_t* written = nullptr)
{
    while (n > 0) {
        const DWORD want = n > largestPiece ? largestPiece : static_cast<DWORD>(n);
        // When positioned is false, this OVERLAPPED is built but not passed, and the write goes
        // where the file pointer stands.
        OVERLAPPED position = at(offset);
        DWORD put = 0;
        if (!WriteFile(file, p, want, &put, positioned ? &position : nullptr))
            return lastSystemFailure();
        // A short write moves on and writes the rest. A write of zero bytes fails with io_error
        // instead of looping forever.
        if (put == 0)
            return failure("nothing could be written", std::make_error_code(std::errc::io_error));
        p += put;
        n -= put;
        offset += put;
        // The count is added to, not set, so the caller's variable has to start from the value it
        // wants.
        if (written)
            *written += put;
    }
    return {};
}

} // namespace

// Opens for reading, or for reading and writing, and lets others read and write meanwhile.
// FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so the check below can name it as a folder.
Result<ExistingFile> ExistingFile::open(std::string_view path, Access access)
{
    const DWORD rights = GENERIC_READ | (access == Access::ReadWrite ? GENERIC_WRITE : 0);
    HANDLE h = CreateFileW(host::toPath(resolvePath(path)).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastSystemFailure();
    ExistingFile file(reinterpret_cast<std::intptr_t>(h), 0);
    BY_HANDLE_FILE_INFORMATION facts;
    if (!GetFileInformationByHandle(h, &facts))
        return lastSystemFailure();
    if (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return failure("it is a folder", std::make_error_code(std::errc::is_a_directory));
    // GetFileType rejects pipes, consoles and character devices, which have no size or offsets to
    // use.
    if (GetFileType(h) != FILE_TYPE_DISK)
        return failure("not a regular file", std::make_error_code(std::errc::invalid_argument));
    // The size is read once, at opening, from the two 32-bit halves.
    file.m_size = (std::uint64_t{facts.nFileSizeHigh} << 32) | facts.nFileSizeLow;
    return file;
}

// OPEN_ALWAYS creates a missing file, so an absent path is not an error here.
Result<ExistingFile> ExistingFile::openEmptied(std::string_view path)
{
    // Emptied only once it is known to be a file on a disk.
    HANDLE h = CreateFileW(host::toPath(resolvePath(path)).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastSystemFailure();
    ExistingFile file(reinterpret_cast<std::intptr_t>(h), 0);
    if (GetFileType(h) != FILE_TYPE_DISK)
        return failure("not a regular file", std::make_error_code(std::errc::invalid_argument));
    LARGE_INTEGER start{};
    // Moves to offset 0 and ends the file there, which cuts its length to zero.
    if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN) || !SetEndOfFile(h))
        return lastSystemFailure();
    return file;
}

// Reads exactly n bytes at the offset, in pieces. Reaching the end before n bytes gives
// "unexpected end of file", so callers get every byte or a failure.
Result<> ExistingFile::readAt(std::uint64_t offset, void* buffer, std::size_t n) const
{
    auto* p = static_cast<char*>(buffer);
    while (n > 0) {
        const DWORD want = n > largestPiece ? largestPiece : static_cast<DWORD>(n);
        OVERLAPPED position = at(offset);
        DWORD got = 0;
        if (!ReadFile(native(m_handle), p, want, &got, &position)) {
            // A positioned read past the end reports ERROR_HANDLE_EOF, which is handled as a read
            // of zero bytes.
            if (GetLastError() != ERROR_HANDLE_EOF)
                return lastSystemFailure();
            got = 0;
        }
        if (got == 0)
            return failure("unexpected end of file", std::make_error_code(std::errc::io_error));
        p += got;
        n -= got;
        offset += got;
    }
    return {};
}

Result<> ExistingFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t n, std::uint64_t& written)
{
    return writeAll(native(m_handle), static_cast<const char*>(buffer), n, offset, true, &written);
}

Result<NewFile> NewFile::create(std::string_view path)
{
    std::string final = resolvePath(path);
    if (isFolder(final))
        return failure("it is a folder", std::make_error_code(std::errc::is_a_directory));
    // Leftover temporary files for this path are cleared first. Then up to 100 names are drawn:
    // CREATE_NEW failing with ERROR_FILE_EXISTS means a name is taken, and any other error stops
    // at once.
    host::removeLeftoverTemporaryFiles(final);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = host::temporaryNameBeside(final);
        // Share mode 0 means that nothing else can open the temporary file while this handle holds
        // it.
        HANDLE h = CreateFileW(host::toPath(temporary).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return NewFile(reinterpret_cast<std::intptr_t>(h), std::move(final), std::move(temporary));
        if (GetLastError() != ERROR_FILE_EXISTS)
            return lastSystemFailure();
    }
    return failure("cannot create a temporary file in its folder", std::make_error_code(std::errc::file_exists));
}

Result<> NewFile::append(const void* buffer, std::size_t n)
{
    // Writes at the file pointer, so successive appends follow one another from the start of the
    // file.
    return writeAll(native(m_handle), static_cast<const char*>(buffer), n, 0, false);
}

// Copies the source from offset 0 in pieces of 1 MiB, until a read returns no bytes.
Result<> NewFile::appendAll(const ExistingFile& source)
{
    std::vector<char> buffer(std::size_t(1) << 20);
    for (std::uint64_t offset = 0;;) {
        OVERLAPPED position = at(offset);
        DWORD got = 0;
        // The end shows up either as success with zero bytes or as ERROR_HANDLE_EOF. In both cases
        // got is 0, and the loop returns.
        if (!ReadFile(native(source.m_handle), buffer.data(), static_cast<DWORD>(buffer.size()), &got, &position)
            && GetLastError() != ERROR_HANDLE_EOF)
            return lastSystemFailure();
        if (got == 0)
            return {};
        if (auto put = append(buffer.data(), got); !put)
            return put;
        offset += got;
    }
}

Result<> NewFile::takeModifiedTimeOf(const ExistingFile& source)
{
    FILETIME modified;
    if (!GetFileTime(native(source.m_handle), nullptr, nullptr, &modified))
        return lastSystemFailure();
    // Only the last-write time is copied: the null arguments leave the creation and access times
    // as they are.
    if (!SetFileTime(native(m_handle), nullptr, nullptr, &modified))
        return lastSystemFailure();
    return {};
}

// Permissions are not copied on this platform, and the call reports success.
Result<> NewFile::takePermissionsOf(const ExistingFile&) { return {}; }

} // namespace ozo::os
