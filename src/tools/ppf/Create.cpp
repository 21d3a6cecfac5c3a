#include "tools/ppf/Create.h"

#include "tools/ppf/Parallel.h"
#include "tools/ppf/ProgressCount.h"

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
    // Without a sink everything stays in memory.
    explicit Buffered(Sink* sink) : m_sink(sink) { m_buffer.reserve(kFlushAt + 1024); }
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
    Result<> flushIfFull()
    {
        if (!m_sink || m_buffer.size() < kFlushAt)
            return {};
        return flush();
    }
    Result<> flush()
    {
        if (!m_sink || m_buffer.empty())
            return {};
        Result<> appended = m_sink->append(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return appended;
    }
    std::size_t size() const { return m_buffer.size(); }
    const Bytes& bytes() const { return m_buffer; }

    std::uint64_t records = 0;
    std::uint64_t differing = 0;

private:
    static constexpr std::size_t kFlushAt = 256 * 1024;
    Sink* m_sink;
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

namespace {

// The 60 or 1084 header bytes ("PPF30", 2, description, flags, block).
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

Failure writeFailure(const Result<>& append)
{
    return failure("cannot write the patch: " + append.reason(), Status::FileError);
}

// Compares the files from begin (a multiple of the chunk size) up to end,
// or until output holds more than stopAbove bytes at a chunk boundary;
// stoppedAt tells where it stopped. Runs never cross a chunk boundary, so
// that the records of separate chunk ranges simply follow one another.
Result<> compareRange(Target& original, Target& modified, std::uint64_t begin, std::uint64_t end,
                      Buffered& output, bool undo, std::uint64_t stopAbove, std::uint64_t& stoppedAt,
                      ProgressCount& count)
{
    // The files are read in pieces small enough to stay in the processor's
    // cache; a piece divides the 1 MiB chunk, and a run that reaches the end
    // of a piece goes on in the next one unless a chunk ends there.
    static_assert(kCreateChunk % kReadPiece == 0);
    Bytes bufferA(static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, end - begin)));
    Bytes bufferB(bufferA.size());
    std::uint8_t runNew[kMaxRecordBytes], runOld[kMaxRecordBytes];
    std::uint64_t runOffset = 0;
    std::size_t runCount = 0;
    bool open = false;
    auto closeRun = [&] {
        output.record(runOffset, runNew, undo ? runOld : nullptr, runCount);
        ++output.records;
        output.differing += runCount;
        open = false;
    };
    stoppedAt = end;
    std::uint64_t counted = begin; // the bytes before it are counted
    for (std::uint64_t base = begin; base < end; base += kReadPiece) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, end - base));
        if (Result<> read = original.read(base, bufferA.data(), n); !read)
            return failure("cannot read the original: " + read.reason(), Status::FileError);
        if (Result<> read = modified.read(base, bufferB.data(), n); !read)
            return failure("cannot read the modified file: " + read.reason(), Status::FileError);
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
        const std::uint64_t pieceEnd = base + n;
        const bool chunkEnds = pieceEnd % kCreateChunk == 0 || pieceEnd == end;
        if (open && chunkEnds)
            closeRun(); // a run never crosses a chunk boundary
        if (Result<> flushed = output.flushIfFull(); !flushed)
            return writeFailure(flushed);
        if (chunkEnds) {
            count.add(pieceEnd - counted);
            counted = pieceEnd;
            if (output.size() > stopAbove && pieceEnd < end) {
                stoppedAt = pieceEnd;
                break;
            }
        }
    }
    return {};
}

// The original's validation block, where the patch has one: validation
// asked for and a file long enough to hold the block. Gives whether it has.
Result<bool> readValidationBlock(Target& original, const CreateOptions& options, std::uint8_t* block)
{
    const std::uint64_t blockOffset = blockOffsetFor(options.imageType);
    const bool validation = options.validation && original.size() >= blockOffset + kBlockSize;
    if (validation) {
        if (Result<> read = original.read(blockOffset, block, kBlockSize); !read)
            return failure("cannot read the original: " + read.reason(), Status::FileError);
    }
    return validation;
}

// The records of every difference into output, after the header. A large
// file is compared by two threads: this one streams the records of the
// first half into the patch while a helper keeps those of the second half in
// memory (up to helperLimit bytes, after which this thread goes on where the
// helper stopped).
Result<> compareFiles(Target& original, Target& modified, Sink& out, Buffered& output, const CreateOptions& options,
                      ProgressCount& count)
{
    const std::uint64_t size = original.size();
    const std::uint64_t chunks = (size + kCreateChunk - 1) / kCreateChunk;
    const std::uint64_t middle = size >= options.parallelFrom && chunks >= 2 ? chunks / 2 * kCreateChunk : size;
    std::uint64_t stopped = size, helperStopped = size;
    if (middle == size)
        return compareRange(original, modified, 0, size, output, options.undoData, ~std::uint64_t{0}, stopped,
                            count);
    Result<> first, second;
    Buffered helperOutput(nullptr);
    runBoth(
        [&] {
            first = compareRange(original, modified, 0, middle, output, options.undoData, ~std::uint64_t{0}, stopped,
                                 count);
        },
        [&] {
            second = compareRange(original, modified, middle, size, helperOutput, options.undoData,
                                  options.helperLimit, helperStopped, count);
        });
    if (!first)
        return first;
    if (!second)
        return second;
    if (Result<> flushed = output.flush(); !flushed)
        return writeFailure(flushed);
    if (Result<> appended = out.append(helperOutput.bytes().data(), helperOutput.size()); !appended)
        return writeFailure(appended);
    output.records += helperOutput.records;
    output.differing += helperOutput.differing;
    if (helperStopped < size)
        return compareRange(original, modified, helperStopped, size, output, options.undoData, ~std::uint64_t{0},
                            stopped, count);
    return {};
}

} // namespace

Result<> createPatch(Target& original, Target& modified, Sink& out, const CreateOptions& options, const Hooks& hooks,
                     CreateReport* report)
{
    const std::uint64_t size = original.size();
    if (modified.size() != size)
        return failure("the original (" + std::to_string(size) + " bytes) and the modified file ("
                           + std::to_string(modified.size()) + " bytes) differ in size",
                       Status::Mismatch);
    std::uint8_t block[kBlockSize] = {};
    const Result<bool> validation = readValidationBlock(original, options, block);
    if (!validation)
        return validation.failure();

    Buffered output(&out);
    const std::string header = patchHeader(options, *validation, block);
    output.append(header.data(), header.size());
    ProgressCount count(&hooks.progress, size);
    count.start();
    if (Result<> compared = compareFiles(original, modified, out, output, options, count); !compared)
        return compared;
    if (options.fileId) {
        const std::string area = fileIdArea(Version::Ppf3, *options.fileId);
        output.append(area.data(), area.size());
    }
    if (Result<> flushed = output.flush(); !flushed)
        return writeFailure(flushed);
    count.finish();
    if (report)
        *report = CreateReport{*validation, output.records, output.differing};
    return {};
}

} // namespace ozo::ppf
