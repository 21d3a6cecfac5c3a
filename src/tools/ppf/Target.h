#pragma once
// What apply, undo and create need of a file: its size and reading and
// writing at an offset. FileTarget (PpfFile.h) is the real file; tests use
// memory. A failed read or write says why in its Result; the caller adds
// what it was doing and the status.
#include "core/Result.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace ozo::ppf {

class Target {
public:
    virtual ~Target() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly n bytes at offset; a target that ends before them fails.
    virtual Result<> read(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Writes exactly n bytes at offset.
    virtual Result<> write(std::uint64_t offset, const void* buffer, std::size_t n) = 0;
    // The bytes that reached the target so far, counting those of a write
    // that failed part-way: 0 tells that nothing was changed.
    virtual std::uint64_t bytesWritten() const = 0;
};

// Where a created patch goes: bytes appended in order.
class Sink {
public:
    virtual ~Sink() = default;
    virtual Result<> append(const void* buffer, std::size_t n) = 0;
};

// A target held in memory (tests and the fuzz targets); counts its writes.
class MemoryTarget : public Target {
public:
    explicit MemoryTarget(std::string initial = {}) : bytes(std::move(initial)) {}
    std::uint64_t size() const override { return bytes.size(); }
    Result<> read(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        if (offset > bytes.size() || n > bytes.size() - offset)
            return failure("memory target: read past its end");
        std::memcpy(buffer, bytes.data() + offset, n);
        return {};
    }
    Result<> write(std::uint64_t offset, const void* buffer, std::size_t n) override
    {
        const long number = ++writes;
        if (offset > bytes.size() || n > bytes.size() - offset)
            return failure("memory target: write past its end"); // a target never grows
        if (number == failWrite) { // a write that stops part-way
            const std::size_t kept = failingWriteKeeps < n ? failingWriteKeeps : n / 2;
            std::memcpy(bytes.data() + offset, buffer, kept);
            written += kept;
            return failure("memory target: write " + std::to_string(number) + " failed after "
                           + std::to_string(kept) + " bytes");
        }
        std::memcpy(bytes.data() + offset, buffer, n);
        written += n;
        return {};
    }
    std::uint64_t bytesWritten() const override { return written; }

    std::string bytes;
    std::atomic<long> writes{0};
    std::atomic<std::uint64_t> written{0};
    long failWrite = -1; // the write with this number (from 1) fails part-way
    std::size_t failingWriteKeeps = SIZE_MAX; // the bytes it puts in first (too many: half of them)
};

// A sink held in memory; the append with the number failAppend (from 1)
// fails without taking any bytes.
class MemorySink : public Sink {
public:
    Result<> append(const void* buffer, std::size_t n) override
    {
        if (++appends == failAppend)
            return failure("memory sink: append " + std::to_string(appends) + " failed");
        bytes.append(static_cast<const char*>(buffer), n);
        return {};
    }
    std::string bytes;
    long appends = 0;
    long failAppend = -1;
};

} // namespace ozo::ppf
