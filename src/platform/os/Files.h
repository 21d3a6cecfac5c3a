#pragma once
// Open files: an existing file read (and written) at offsets, and a new file
// that is written whole or not at all. The program, the interpreter stand-in
// and the companion tools read and write files through these two.
//
// Three files of one name make them: os/Files.cpp what is alike on every
// system (moving, closing, the final name, temporary files), posix/Files.cpp
// and win32/Files.cpp the system's own calls (CMake compiles one of the two).
#include "core/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ozo::os {

// The handle of a closed file (-1 is no descriptor and INVALID_HANDLE_VALUE).
inline constexpr std::intptr_t noHandle = -1;

// An existing regular file, opened for reading or for reading and writing;
// anything else (a folder, a named pipe, a device) is refused at once.
// Reads and writes at an offset may come from two threads at once.
class ExistingFile {
public:
    enum class Access { Read, ReadWrite };
    static Result<ExistingFile> open(std::string_view path, Access access);
    // A regular file opened for reading and writing and made empty: created
    // when it is missing, its bytes dropped when it exists. Anything else (a
    // folder, a named pipe, a device) is refused at once and left as it is.
    // Others may open and read it while it is written (a small file
    // rewritten in place, such as a progress record).
    static Result<ExistingFile> openEmptied(std::string_view path);

    ExistingFile(ExistingFile&& other) noexcept;
    ExistingFile& operator=(ExistingFile&& other) noexcept;
    ExistingFile(const ExistingFile&) = delete;
    ExistingFile& operator=(const ExistingFile&) = delete;
    ~ExistingFile();

    // The length when the file was opened.
    std::uint64_t size() const { return m_size; }
    // Exactly n bytes at the offset; a file that ends before them fails.
    Result<> readAt(std::uint64_t offset, void* buffer, std::size_t n) const;
    // Exactly n bytes at the offset. `written` grows by the bytes that
    // reached the file, also when the write fails part-way.
    Result<> writeAt(std::uint64_t offset, const void* buffer, std::size_t n);
    Result<> writeAt(std::uint64_t offset, const void* buffer, std::size_t n, std::uint64_t& written);
    // Flushes what was written to the disk and closes the file; a failure of
    // either (a delayed write error, a full disk on a network share) is
    // reported. The file is closed afterwards in any case.
    Result<> flushAndClose();

private:
    friend class NewFile;
    explicit ExistingFile(std::intptr_t handle, std::uint64_t size) : m_handle(handle), m_size(size) {}
    void close();

    std::intptr_t m_handle; // a descriptor on POSIX, a HANDLE on Windows; noHandle when closed
    std::uint64_t m_size;
};

// A file being written: the bytes go to a temporary file in the folder of
// the final path, which takes the final name on commit() (replacing a file
// of that name in one step). Until then the final path is untouched, and a
// NewFile dropped without commit() removes its temporary file, so a failure
// never leaves a half-written file under the final name. The temporary name
// is short (".ozo-<process>-<n>.tmp"), so that any legal final name works;
// such a file that a process which has ended left behind (killed, or the
// power lost) is removed by the next NewFile made in that folder. commit()
// flushes the new file to the disk before it takes the final name, and on
// POSIX the folder after it, so that a commit that succeeded survives a power
// loss right after it. On POSIX a
// file it replaces passes its permission bits on, and a symbolic link at the
// final path stays: the file it names is replaced.
class NewFile {
public:
    static Result<NewFile> create(std::string_view path);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    Result<> append(const void* buffer, std::size_t n);
    Result<> append(std::string_view bytes) { return append(bytes.data(), bytes.size()); }
    // Appends the whole of another file, inside the system where it can.
    Result<> appendAll(const ExistingFile& source);
    // Gives the new file the last-modified time of another (to the system's
    // precision); set after the last append.
    Result<> takeModifiedTimeOf(const ExistingFile& source);
    // Gives the new file the permissions of another, less those the process
    // does not grant new files (nothing to do on Windows).
    Result<> takePermissionsOf(const ExistingFile& source);
    // Flushes and closes the file and gives it the final name.
    Result<> commit();

private:
    NewFile(std::intptr_t handle, std::string final, std::string temporary)
        : m_handle(handle), m_final(std::move(final)), m_temporary(std::move(temporary))
    {
    }
    Result<> closeHandle();
    void discard();

    std::intptr_t m_handle;
    std::string m_final;
    std::string m_temporary; // empty once committed or moved from
};

// From now on a write past the process's file-size limit (ulimit -f) fails
// with an error (EFBIG) instead of ending the process without a word
// (SIGXFSZ), so that a tool says why and removes what it was writing. The
// signal is caught, not ignored: a program the process starts gets the
// default back. Nothing to do on Windows.
void failWritesPastTheFileSizeLimit();

// The whole content of a regular file into a buffer with resize() and
// data() (a std::string, a vector of bytes).
template <class Buffer>
Result<> readWholeFileInto(std::string_view path, Buffer& bytes)
{
    auto file = ExistingFile::open(path, ExistingFile::Access::Read);
    if (!file)
        return file.failure();
    if (file->size() > static_cast<std::uint64_t>(bytes.max_size()) || file->size() > (std::uint64_t{1} << 40))
        return failure("the file is too large");
    bytes.resize(static_cast<std::size_t>(file->size()));
    if (bytes.empty())
        return {};
    return file->readAt(0, bytes.data(), bytes.size());
}

} // namespace ozo::os
