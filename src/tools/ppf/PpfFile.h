#pragma once
// Files for the tools, on the operating-system layer's files: every path goes
// through ozo::os::resolvePath, so names compare without regard to case on
// POSIX as on Windows.
#include "core/Result.h"
#include "platform/os/Files.h"
#include "tools/ppf/BigAllocator.h"
#include "tools/ppf/Target.h"

#include <string>

namespace ozo::ppf {

// An existing regular file read and written at offsets; apply and undo may
// read and write it from two threads at once.
class FileTarget : public Target {
public:
    using Mode = ozo::os::ExistingFile::Access;
    static Result<FileTarget> open(const std::string& path, Mode mode);
    FileTarget(FileTarget&& other) noexcept : m_file(std::move(other.m_file)), m_written(other.m_written.load()) {}

    std::uint64_t size() const override { return m_file.size(); }
    Result<> read(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        return m_file.readAt(offset, buffer, n);
    }
    Result<> write(std::uint64_t offset, const void* buffer, std::size_t n) override
    {
        std::uint64_t put = 0;
        Result<> written = m_file.writeAt(offset, buffer, n, put);
        m_written += put;
        return written;
    }
    std::uint64_t bytesWritten() const override { return m_written; }
    // Flushes what was written to the disk and closes the file: a tool
    // reports success only after this succeeded.
    Result<> flushAndClose() { return m_file.flushAndClose(); }

private:
    explicit FileTarget(ozo::os::ExistingFile file) : m_file(std::move(file)) {}
    ozo::os::ExistingFile m_file;
    std::atomic<std::uint64_t> m_written{0};
};

// The whole content of a regular file.
Result<> readFile(const std::string& path, Bytes& bytes);
Result<> readFile(const std::string& path, std::string& bytes);

// A new file written in the folder of its final path and put in its place by commit(),
// so that a failure never leaves a half-written file under the final name;
// dropped without commit(), it removes what it wrote.
class OutputFile : public Sink {
public:
    static Result<OutputFile> create(const std::string& path);

    Result<> append(const void* buffer, std::size_t n) override { return m_file.append(buffer, n); }
    // Flushes and closes the new file and gives it the final name.
    Result<> commit() { return m_file.commit(); }

private:
    explicit OutputFile(ozo::os::NewFile file) : m_file(std::move(file)) {}
    ozo::os::NewFile m_file;
};

} // namespace ozo::ppf
