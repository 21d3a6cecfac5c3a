#pragma once
// Files for the tools: every path goes through ozo::os::resolvePath, so names
// compare without regard to case on POSIX as on Windows.
#include "BigAllocator.h"
#include "Parallel.h"
#include "Target.h"

#include <memory>
#include <mutex>
#include <string>

namespace ozo::ppf {

class FileTarget : public Target {
public:
    enum class Mode { Read, ReadWrite };
    // An existing regular file; nothing when it cannot be opened (error says why).
    static std::unique_ptr<FileTarget> open(const std::string& path, Mode mode, std::string& error);
    ~FileTarget() override;

    std::uint64_t size() const override { return m_size; }
    bool read(std::uint64_t offset, void* buffer, std::size_t n) override;
    bool write(std::uint64_t offset, const void* buffer, std::size_t n) override;
    std::string lastError() const override
    {
        std::lock_guard guard(m_errorLock);
        return m_error;
    }

private:
    FileTarget() = default;
    void setError(std::string error)
    {
        std::lock_guard guard(m_errorLock);
        m_error = std::move(error);
    }
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
    mutable ErrorLock m_errorLock; // reads and writes may come from two threads
    std::string m_error;
};

// The whole content of a regular file.
bool readFile(const std::string& path, Bytes& bytes, std::string& error);
bool readFile(const std::string& path, std::string& bytes, std::string& error);

// A new file written beside its final path and put in its place by commit(),
// so that a failure never leaves a half-written file under the final name.
class OutputFile : public Sink {
public:
    static std::unique_ptr<OutputFile> create(const std::string& path, std::string& error);
    ~OutputFile() override; // removes the temporary file unless committed

    bool append(const void* buffer, std::size_t n) override;
    std::string lastError() const override { return m_error; }
    // Closes the temporary file and renames it to the final path.
    bool commit(std::string& error);

private:
    OutputFile() = default;
    bool closeFile();
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    std::string m_final;
    std::string m_temporary;
    bool m_committed = false;
    std::string m_error;
};


} // namespace ozo::ppf
