#include "Create.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace ozo::ppf {

namespace {

constexpr std::uint64_t kReadPiece = 128 * 1024;

inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The index of the lowest-addressed byte that differs in a non-zero x ^ y.
inline std::size_t firstByteOf(std::uint64_t difference, const std::uint8_t* a, const std::uint8_t* b)
{
#if defined(__GNUC__) || defined(__clang__)
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(__builtin_ctzll(difference) / 8);
#endif
    (void)difference;
    std::size_t k = 0;
    while (a[k] == b[k])
        ++k;
    return k;
}

// Output is gathered here and handed to the sink in large pieces.
class Buffered {
public:
    explicit Buffered(Sink& sink) : m_sink(sink) { m_buffer.reserve(kFlushAt + 1024); }
    void append(const void* p, std::size_t n)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(p);
        m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    }
    void record(std::uint64_t offset, const std::uint8_t* data, const std::uint8_t* undo, std::size_t count)
    {
        std::uint8_t head[9];
        for (int i = 0; i < 8; ++i)
            head[i] = static_cast<std::uint8_t>(offset >> (8 * i));
        head[8] = static_cast<std::uint8_t>(count);
        const std::size_t at = m_buffer.size();
        m_buffer.resize(at + 9 + count * (undo ? 2 : 1));
        std::uint8_t* p = m_buffer.data() + at;
        std::memcpy(p, head, 9);
        std::memcpy(p + 9, data, count);
        if (undo)
            std::memcpy(p + 9 + count, undo, count);
    }
    bool flushIfFull() { return m_buffer.size() < kFlushAt || flush(); }
    bool flush()
    {
        if (m_buffer.empty())
            return true;
        bool ok = m_sink.append(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

private:
    static constexpr std::size_t kFlushAt = 256 * 1024;
    Sink& m_sink;
    Bytes m_buffer;
};

} // namespace

std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t n)
{
    std::size_t i = from;
    // Long equal stretches are skipped with memcmp, which the C library
    // vectorises; the block that differs is searched word by word.
    constexpr std::size_t kBlock = 256;
    while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0)
        i += kBlock;
    while (i + 8 <= n) {
        const std::uint64_t d = load64(a + i) ^ load64(b + i);
        if (d != 0)
            return i + firstByteOf(d, a + i, b + i);
        i += 8;
        if ((i & (kBlock - 1)) == 0 && i + kBlock <= n)
            while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock) == 0)
                i += kBlock;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

std::string patchHeader(const CreateOptions& options, bool validation, const std::uint8_t* block)
{
    std::string header = "PPF30";
    header.push_back(2);
    std::string description = options.description.substr(0, std::min(options.description.size(), kDescriptionSize));
    description.resize(kDescriptionSize, ' ');
    header += description;
    header.push_back(static_cast<char>(options.imageType));
    header.push_back(validation ? 1 : 0);
    header.push_back(options.undoData ? 1 : 0);
    header.push_back(0);
    if (validation)
        header.append(reinterpret_cast<const char*>(block), kBlockSize);
    return header;
}

Outcome createPatch(Target& original, Target& modified, Sink& out, const CreateOptions& options, const Hooks& hooks,
                    CreateReport* report)
{
    const std::uint64_t size = original.size();
    if (modified.size() != size)
        return Outcome::failure(Status::Mismatch, "the original (" + std::to_string(size) + " bytes) and the modified file ("
                                                      + std::to_string(modified.size())
                                                      + " bytes) differ in size");

    const std::uint64_t blockOffset = blockOffsetFor(options.imageType);
    const bool validation = options.validation && size >= blockOffset + kBlockSize;
    std::uint8_t block[kBlockSize] = {};
    if (validation && !original.read(blockOffset, block, kBlockSize))
        return Outcome::failure(Status::FileError, "cannot read the original: " + original.lastError());

    Buffered output(out);
    const std::string header = patchHeader(options, validation, block);
    output.append(header.data(), header.size());

    // The files are read in pieces small enough to stay in the processor's
    // cache; a piece divides the 1 MiB chunk, and a run that reaches the end
    // of a piece goes on in the next one unless a chunk ends there.
    static_assert(kCreateChunk % kReadPiece == 0);
    Bytes bufferA(static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, size)));
    Bytes bufferB(bufferA.size());
    std::uint8_t runNew[kMaxRecordBytes], runOld[kMaxRecordBytes];
    std::uint64_t runOffset = 0;
    std::size_t runCount = 0;
    bool open = false;
    std::uint64_t records = 0, differing = 0;
    auto closeRun = [&] {
        output.record(runOffset, runNew, options.undoData ? runOld : nullptr, runCount);
        ++records;
        differing += runCount;
        open = false;
    };
    for (std::uint64_t base = 0; base < size; base += kReadPiece) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, size - base));
        if (!original.read(base, bufferA.data(), n))
            return Outcome::failure(Status::FileError, "cannot read the original: " + original.lastError());
        if (!modified.read(base, bufferB.data(), n))
            return Outcome::failure(Status::FileError, "cannot read the modified file: " + modified.lastError());
        const std::uint8_t* a = bufferA.data();
        const std::uint8_t* b = bufferB.data();
        std::size_t i = 0;
        for (;;) {
            if (!open) {
                i = firstDifference(a, b, i, n);
                if (i == n)
                    break;
                open = true;
                runOffset = base + i;
                runCount = 0;
            }
            // A run goes on while bytes differ, at most 255 bytes.
            while (i < n && runCount < kMaxRecordBytes && a[i] != b[i]) {
                runNew[runCount] = b[i];
                runOld[runCount] = a[i];
                ++runCount;
                ++i;
            }
            if (i == n && runCount < kMaxRecordBytes)
                break; // the run may go on in the next piece
            closeRun();
        }
        const std::uint64_t end = base + n;
        if (open && (end % kCreateChunk == 0 || end == size))
            closeRun(); // a run never crosses a chunk boundary
        if (!output.flushIfFull())
            return Outcome::failure(Status::FileError, "cannot write the patch: " + out.lastError());
        if (hooks.progress && (end % kCreateChunk == 0 || end == size))
            hooks.progress(end, size);
    }
    if (options.fileId) {
        const std::string area = fileIdArea(Version::Ppf3, *options.fileId);
        output.append(area.data(), area.size());
    }
    if (!output.flush())
        return Outcome::failure(Status::FileError, "cannot write the patch: " + out.lastError());
    if (hooks.progress && size == 0)
        hooks.progress(0, 0);
    if (report) {
        report->validation = validation;
        report->records = records;
        report->differingBytes = differing;
    }
    return Outcome::success();
}

} // namespace ozo::ppf
