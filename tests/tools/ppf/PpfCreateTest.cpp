// Creating PPF 3.0 patches: the exact layout of the format, checked
// against patches built by hand and a byte-by-byte reference.
#include "tools/ppf/PpfTestSupport.h"
#include "tools/ppf/Create.h"
#include "tools/ppf/PpfFormat.h"

#include <gtest/gtest.h>

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
using ozo::Result;

namespace {

// Runs createPatch over two in-memory files and returns whatever reached the sink. A failure is
// reported with a non-fatal EXPECT, so the test goes on and compares the partial bytes.
std::string create(const std::string& a, const std::string& b, const CreateOptions& options,
                   CreateReport* report = nullptr)
{
    MemoryTarget original(a), modified(b);
    MemorySink out;
    Result<> outcome = createPatch(original, modified, out, options, {}, report);
    EXPECT_TRUE(outcome.ok()) << reasonOf(outcome);
    return out.bytes;
}

// Builds deterministic bytes. i*31 alone repeats every 256 bytes; adding i/251 shifts that cycle,
// so later stretches differ from earlier ones. For example, byte 1 is 31 and byte 251 is (7781 +
// 1) & 0xff = 102.
std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 31 + i / 251) & 0xff);
    return s;
}

// Inverts every byte in [from, from + length); since ~x never equals x, each of those bytes is
// sure to differ. There is no bounds check, so from + length must not exceed s.size().
std::string flip(std::string s, std::size_t from, std::size_t length)
{
    for (std::size_t i = from; i < from + length; ++i)
        s[i] = static_cast<char>(~s[i]);
    return s;
}

} // namespace

// The expected layout starts with "PPF30", a byte 2 and the description padded with spaces to 50
// bytes (15 + 35). Four header bytes follow, which brings the header to 60 bytes. Then come the
// 1024-byte block from the original at 0x9320 and the records.
TEST(PpfCreate, HeaderBytesAreExact)
{
    // 0x9320 + 1024 + 100 bytes leaves room for the whole block and 100 bytes more.
    const std::string a = pattern(0x9320 + 1024 + 100);
    const std::string b = flip(a, 3, 2);
    CreateOptions o;
    o.undoData = true;
    o.description = "Blood Gulch mod";
    const std::string p = create(a, b, o);

    std::string expected = "PPF30";
    expected.push_back(2);
    expected += "Blood Gulch mod" + std::string(35, ' ');
    expected += std::string("\x00\x01\x01\x00", 4);
    expected += a.substr(0x9320, 1024);
    // The record is an 8-byte little-endian offset (3), a length byte (2), the new bytes and then,
    // because undoData is set, the original bytes.
    expected += std::string("\x03\0\0\0\0\0\0\0\x02", 9) + b.substr(3, 2) + a.substr(3, 2);
    EXPECT_TRUE(sameBytes(p, expected));
}

TEST(PpfCreate, SwitchesChangeTheHeader)
{
    const std::string a = pattern(0x9320 + 1024);
    // Only the last byte of the block's range changes; the block is still copied from the
    // unmodified original.
    const std::string b = flip(a, 0x9320 + 1023, 1);
    CreateOptions o;
    o.validation = false;
    // The reference's switches are undo, validation, image type, description and file id, in that
    // order, as the other calls show.
    EXPECT_TRUE(sameBytes(create(a, b, o), referencePatch(a, b, false, false)));
    o = {};
    o.imageType = 1;
    const std::string gi = create(a, b, o);
    EXPECT_TRUE(sameBytes(gi, referencePatch(a, b, false, true, 1)));
    // With image type 1 the block comes from 0x80A0 instead of 0x9320, and it still starts right
    // after the 60-byte header.
    EXPECT_TRUE(sameBytes(gi.substr(60, 1024), a.substr(0x80A0, 1024)));
    o = {};
    o.description = std::string(80, 'd');
    // An 80-byte description keeps only its first 50 bytes, starting at offset 6.
    EXPECT_EQ(create(a, b, o).substr(6, 50), std::string(50, 'd'));
}

// The original is one byte short of holding the 1024-byte block at 0x9320. Creation still
// succeeds, but without validation. Byte 57, which was 1 in the exact-header test, is 0. The size
// is 60 + 9 + 1: header, one record head and one changed byte, with no block.
TEST(PpfCreate, FileTooShortForTheBlockTurnsValidationOff)
{
    const std::string a = pattern(0x9320 + 1023);
    const std::string b = flip(a, 10, 1);
    CreateReport report;
    const std::string p = create(a, b, {}, &report);
    EXPECT_FALSE(report.validation);
    EXPECT_EQ(p[57], 0);
    EXPECT_EQ(p.size(), 60u + 9 + 1);
    EXPECT_TRUE(sameBytes(p, referencePatch(a, b, false, true)));
}

// 600 changed bytes from 100 become records of 255, 255 and 90 bytes: 100 + 255 = 355, 355 + 255 =
// 610, and 600 − 510 = 90. Validation is off, so no block gets in the way of reading them.
TEST(PpfCreate, LongRunsAreSplitAt255Bytes)
{
    const std::string a = pattern(4000);
    const std::string b = flip(a, 100, 600);
    CreateOptions o;
    o.validation = false;
    auto r = readPatch(std::string_view(create(a, b, o)));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    ASSERT_EQ(r->records.size(), 3u);
    EXPECT_EQ(r->records[0].offset, 100u);
    EXPECT_EQ(r->count(r->records[0]), 255u);
    EXPECT_EQ(r->records[1].offset, 355u);
    EXPECT_EQ(r->count(r->records[1]), 255u);
    EXPECT_EQ(r->records[2].offset, 610u);
    EXPECT_EQ(r->count(r->records[2]), 90u);
}

// The expected records are sorted by offset. A run is split where it crosses a 1 MiB multiple but
// not at 128 KiB. The two runs that touch at 2 MiB stay separate records even though they are
// contiguous.
TEST(PpfCreate, RunsAreSplitAtEvery1MiBBoundaryAndNowhereElse)
{
    const std::size_t mib = 1u << 20;
    const std::string a = pattern(3 * mib + 5000);
    std::string b = a;
    b = flip(b, mib - 10, 20);             // crosses 1 MiB: split into 10 + 10
    b = flip(b, 128 * 1024 - 7, 20);       // crosses 128 KiB: one record
    b = flip(b, 2 * mib - 255, 255);       // ends exactly at 2 MiB
    b = flip(b, 2 * mib, 3);               // starts at 2 MiB: its own record
    b = flip(b, 3 * mib - 100, 200);       // 100 + 100
    b = flip(b, 3 * mib + 4990, 10);       // up to the end of the file
    CreateOptions o;
    o.undoData = true;
    const std::string p = create(a, b, o);
    EXPECT_TRUE(sameBytes(p, referencePatch(a, b, true, true)));
    auto r = readPatch(std::string_view(p));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    std::vector<std::pair<std::uint64_t, std::size_t>> got;
    for (const auto& rec : r->records)
        got.emplace_back(rec.offset, r->count(rec));
    const std::vector<std::pair<std::uint64_t, std::size_t>> expected = {
        {128 * 1024 - 7, 20}, {mib - 10, 10}, {mib, 10},        {2 * mib - 255, 255},
        {2 * mib, 3},         {3 * mib - 100, 100}, {3 * mib, 100}, {3 * mib + 4990, 10}};
    EXPECT_EQ(got, expected);
}

TEST(PpfCreate, MatchesTheByteByByteReference)
{
    std::mt19937_64 random(7);
    // The sizes cover an empty file, a single record's 255 bytes, a file that just holds the
    // block, and files past one and two MiB. The fixed seed makes every run repeatable.
    for (std::size_t size : {0ul, 1ul, 255ul, 4096ul, 0x9320ul + 1024, 300000ul, (1ul << 20) + 777, 2500000ul}) {
        const std::string a = randomBytes(random, size);
        const std::string b = scatter(random, a, 60, 700);
        for (bool undo : {false, true}) {
            CreateOptions o;
            o.undoData = undo;
            o.description = "random";
            o.fileId = "file id text";
            EXPECT_TRUE(sameBytes(create(a, b, o),
                                  referencePatch(a, b, undo, true, 0, "random", std::string("file id text"))))
                << "size " << size << " undo " << undo;
        }
    }
}

TEST(PpfCreate, TwoThreadsGiveTheSameBytes)
{
    std::mt19937_64 random(8);
    const std::size_t mib = 1u << 20;
    for (std::size_t size : {2 * mib, 5 * mib + 3, 7 * mib}) {
        const std::string a = randomBytes(random, size);
        std::string b = scatter(random, a, 300, 700);
        // Each run flips 10 bytes starting 5 before a point. For 2 MiB both points are the 1 MiB
        // middle. For 5 MiB + 3 the runs start at 2.5 MiB + 1 − 5 and at 2 MiB − 5. This places
        // the runs across the middle and across the MiB boundary below it.
        for (std::size_t at : {size / 2 - 5, (size / 2) / mib * mib - 5}) // runs around the middle
            for (std::size_t i = at; i < at + 10; ++i)
                b[i] = static_cast<char>(~a[i]);
        const std::string expected = referencePatch(a, b, true, true);
        // helperLimit 1: the helper stops after its first chunk and this
        // thread does the rest.
        for (std::uint64_t helperLimit : {std::uint64_t{1}, std::uint64_t{100000}, std::uint64_t{1} << 30}) {
            CreateOptions o;
            o.undoData = true;
            o.parallelFrom = 0;
            o.helperLimit = helperLimit;
            CreateReport report;
            EXPECT_TRUE(sameBytes(create(a, b, o, &report), expected)) << size << " " << helperLimit;
            // The record count is compared with a reference built without undo data, so it must
            // not depend on undoData.
            EXPECT_EQ(report.records, referenceRecords(a, b, false).size());
        }
    }
}

TEST(PpfCreate, IdenticalFilesGiveAPatchWithoutRecords)
{
    const std::string a = pattern(50000);
    const std::string p = create(a, a, {});
    // With no differences, the patch holds only the 60-byte header and the 1024-byte block: 1084
    // bytes.
    EXPECT_EQ(p.size(), 1084u);
}

TEST(PpfCreate, FilesOfDifferentSizesAreRefused)
{
    MemoryTarget original(pattern(100)), modified(pattern(101));
    MemorySink out;
    Result<> outcome = createPatch(original, modified, out, {});
    // Sizes that differ by one byte are refused as Mismatch before anything is appended to the
    // sink.
    EXPECT_EQ(statusOf(outcome), Status::Mismatch);
    EXPECT_TRUE(out.bytes.empty());
}

TEST(PpfCreate, FileIdTextIsCutAt3072Bytes)
{
    const std::string a = pattern(100);
    CreateOptions o;
    o.validation = false;
    o.fileId = std::string(4000, 'z');
    auto r = readPatch(std::string_view(create(a, flip(a, 1, 1), o)));
    ASSERT_TRUE(r.ok()) << reasonOf(r);
    ASSERT_TRUE(r->fileId);
    // The 4000-byte file id comes back as exactly 3072 bytes.
    EXPECT_EQ(*r->fileId, std::string(3072, 'z'));
}

// firstDifference returns the first differing index in [from, end), or end when there is none. The
// end == at case and the from = at + 1 case both check that. Stepping by 7 puts the difference at
// many alignments.
TEST(PpfCreate, FirstDifferenceFindsEveryPosition)
{
    std::mt19937_64 random(3);
    const std::string a = randomBytes(random, 3000);
    for (std::size_t at = 0; at < a.size(); at += 7) {
        std::string b = a;
        b[at] = static_cast<char>(~b[at]);
        const auto* pa = reinterpret_cast<const std::uint8_t*>(a.data());
        const auto* pb = reinterpret_cast<const std::uint8_t*>(b.data());
        for (std::size_t from : {std::size_t{0}, at / 2, at}) {
            EXPECT_EQ(firstDifference(pa, pb, from, a.size()), at);
            EXPECT_EQ(firstDifference(pa, pb, from, at), at);
        }
        EXPECT_EQ(firstDifference(pa, pb, at + 1, a.size()), a.size());
    }
}
