#include "PpfFile.h"

#include "os/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ozo::ppf {

namespace {

#ifdef _WIN32
std::string systemError(DWORD code)
{
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                      | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length && text ? std::string(text, length) : "error " + std::to_string(code);
    if (text)
        LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}
std::string lastSystemError() { return systemError(GetLastError()); }
#else
std::string lastSystemError() { return std::strerror(errno); }
#endif

std::string temporaryName(const std::string& final)
{
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    unsigned long pid = GetCurrentProcessId();
#else
    unsigned long pid = static_cast<unsigned long>(::getpid());
#endif
    return final + ".tmp" + std::to_string(pid) + "-" + std::to_string(counter++);
}

} // namespace

std::unique_ptr<FileTarget> FileTarget::open(const std::string& path, Mode mode, std::string& error)
{
    const std::string resolved = ozo::os::resolvePath(path);
    std::unique_ptr<FileTarget> file(new FileTarget);
#ifdef _WIN32
    DWORD access = GENERIC_READ | (mode == Mode::ReadWrite ? GENERIC_WRITE : 0);
    HANDLE h = CreateFileA(resolved.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = lastSystemError();
        return nullptr;
    }
    file->m_handle = h;
    if (GetFileType(h) != FILE_TYPE_DISK) {
        error = "not a regular file";
        return nullptr;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) {
        error = lastSystemError();
        return nullptr;
    }
    file->m_size = static_cast<std::uint64_t>(size.QuadPart);
#else
    int flags = (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    int fd = ::open(resolved.c_str(), flags);
    if (fd < 0) {
        error = lastSystemError();
        return nullptr;
    }
    file->m_fd = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = lastSystemError();
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file";
        return nullptr;
    }
    file->m_size = static_cast<std::uint64_t>(st.st_size);
#endif
    return file;
}

FileTarget::~FileTarget()
{
#ifdef _WIN32
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
#else
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

bool FileTarget::read(std::uint64_t offset, void* buffer, std::size_t n)
{
    auto* p = static_cast<char*>(buffer);
    while (n > 0) {
#ifdef _WIN32
        DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(m_handle), p, want, &got, &at)) {
            DWORD code = GetLastError();
            setError(code == ERROR_HANDLE_EOF ? "unexpected end of file" : systemError(code));
            return false;
        }
#else
        ssize_t got = ::pread(m_fd, p, n, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            setError(lastSystemError());
            return false;
        }
#endif
        if (got == 0) {
            setError("unexpected end of file");
            return false;
        }
        p += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool FileTarget::write(std::uint64_t offset, const void* buffer, std::size_t n)
{
    const auto* p = static_cast<const char*>(buffer);
    while (n > 0) {
#ifdef _WIN32
        DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD put = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), p, want, &put, &at)) {
            setError(lastSystemError());
            return false;
        }
#else
        ssize_t put = ::pwrite(m_fd, p, n, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            setError(lastSystemError());
            return false;
        }
#endif
        if (put == 0) {
            setError("nothing could be written");
            return false;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

namespace {
template <class Buffer>
bool readInto(const std::string& path, Buffer& bytes, std::string& error)
{
    auto file = FileTarget::open(path, FileTarget::Mode::Read, error);
    if (!file)
        return false;
    if (file->size() > static_cast<std::uint64_t>(bytes.max_size()) || file->size() > (std::uint64_t{1} << 40)) {
        error = "the file is too large";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(file->size()));
    if (!bytes.empty() && !file->read(0, bytes.data(), bytes.size())) {
        error = file->lastError();
        return false;
    }
    return true;
}
} // namespace

bool readFile(const std::string& path, Bytes& bytes, std::string& error) { return readInto(path, bytes, error); }
bool readFile(const std::string& path, std::string& bytes, std::string& error) { return readInto(path, bytes, error); }

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path, std::string& error)
{
    std::unique_ptr<OutputFile> out(new OutputFile);
    out->m_final = ozo::os::resolvePath(path);
    if (ozo::os::isFolder(out->m_final)) {
        error = "it is a folder";
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName(out->m_final);
#ifdef _WIN32
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            out->m_handle = h;
            out->m_temporary = name;
            return out;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            error = lastSystemError();
            return nullptr;
        }
#else
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            out->m_fd = fd;
            out->m_temporary = name;
            return out;
        }
        if (errno != EEXIST) {
            error = lastSystemError();
            return nullptr;
        }
#endif
    }
    error = "cannot create a temporary file beside it";
    return nullptr;
}

OutputFile::~OutputFile()
{
    closeFile();
    if (!m_committed && !m_temporary.empty()) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(m_temporary), ec);
    }
}

bool OutputFile::closeFile()
{
    bool ok = true;
#ifdef _WIN32
    if (m_handle) {
        ok = CloseHandle(static_cast<HANDLE>(m_handle)) != 0;
        m_handle = nullptr;
    }
#else
    if (m_fd >= 0) {
        ok = ::close(m_fd) == 0;
        m_fd = -1;
    }
#endif
    if (!ok)
        m_error = lastSystemError();
    return ok;
}

bool OutputFile::append(const void* buffer, std::size_t n)
{
    const auto* p = static_cast<const char*>(buffer);
    while (n > 0) {
#ifdef _WIN32
        DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
        DWORD put = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), p, want, &put, nullptr)) {
            m_error = lastSystemError();
            return false;
        }
#else
        ssize_t put = ::write(m_fd, p, n);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            m_error = lastSystemError();
            return false;
        }
#endif
        if (put == 0) {
            m_error = "nothing could be written";
            return false;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool OutputFile::commit(std::string& error)
{
    if (!closeFile()) {
        error = m_error;
        return false;
    }
#ifdef _WIN32
    if (!MoveFileExA(m_temporary.c_str(), m_final.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = lastSystemError();
        return false;
    }
#else
    if (::rename(m_temporary.c_str(), m_final.c_str()) != 0) {
        error = lastSystemError();
        return false;
    }
#endif
    m_committed = true;
    return true;
}

} // namespace ozo::ppf
