#pragma once
// What apply, undo and create need of a file: its size and reading and
// writing at an offset. FileTarget (PpfFile.h) is the real file; tests use
// memory.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace ozo::ppf {

class Target {
public:
    virtual ~Target() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly n bytes at offset; false on failure or end of file.
    virtual bool read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Writes exactly n bytes at offset; false on failure.
    virtual bool write(std::uint64_t offset, const void* buffer, std::size_t n) = 0;
    // Why the last read or write failed.
    virtual std::string lastError() const { return {}; }
};

// Where a created patch goes: bytes appended in order.
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool append(const void* buffer, std::size_t n) = 0;
    virtual std::string lastError() const { return {}; }
};

// A target held in memory (tests and the fuzz targets); counts its writes.
class MemoryTarget : public Target {
public:
    explicit MemoryTarget(std::string bytes = {}) : bytes(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes.size(); }
    bool read(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        if (offset > bytes.size() || n > bytes.size() - offset)
            return false;
        std::memcpy(buffer, bytes.data() + offset, n);
        return true;
    }
    bool write(std::uint64_t offset, const void* buffer, std::size_t n) override
    {
        const long number = ++writes;
        if (offset > bytes.size() || n > bytes.size() - offset)
            return false; // a target never grows
        if (number == failWrite) {
            std::memcpy(bytes.data() + offset, buffer, n / 2); // a write that stops half-way
            return false;
        }
        std::memcpy(bytes.data() + offset, buffer, n);
        return true;
    }
    std::string lastError() const override { return "memory target"; }

    std::string bytes;
    std::atomic<long> writes{0};
    long failWrite = -1; // the write with this number (from 1) fails half-way
};

// A sink held in memory.
class MemorySink : public Sink {
public:
    bool append(const void* buffer, std::size_t n) override
    {
        bytes.append(static_cast<const char*>(buffer), n);
        return true;
    }
    std::string bytes;
};

} // namespace ozo::ppf
