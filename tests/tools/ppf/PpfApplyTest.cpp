// Applying and undoing patches in memory: every version, the validation
// rules, the undo checks, overlapping and unsorted records, and the ways the
// records are grouped into reads and writes.
#include "tools/ppf/PpfTestSupport.h"
#include "tools/ppf/Apply.h"
#include "tools/ppf/Create.h"
#include "tools/ppf/PpfFormat.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
using ozo::Result;

namespace {

// Parses the bytes with readPatch. On failure it records a non-fatal test failure with the reason
// and returns an empty Patch, so the calling test keeps running and fails on its own checks
// instead.
Patch parse(const std::string& bytes)
{
    auto r = readPatch(std::string_view(bytes));
    EXPECT_TRUE(r.ok()) << reasonOf(r);
    return r.ok() ? std::move(*r) : Patch{};
}

// Byte i is (i*13 + seed + i/97) mod 256. The i/97 term shifts the 256-byte cycle of i*13 every 97
// bytes, so no stretch repeats exactly. With seed 0: i=1 gives 13, and i=97 gives (1261+1) mod 256
// = 238.
std::string pattern(std::size_t n, int seed = 0)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 13 + seed + i / 97) & 0xff);
    return s;
}

// Builds a patch from a to b with createPatch into a memory sink. undo chooses whether the
// original bytes are stored and validation whether a block is kept. A failed create is only an
// EXPECT, so the returned bytes may then be partial or empty.
std::string makePatch(const std::string& a, const std::string& b, bool undo, bool validation = true)
{
    MemoryTarget original(a), modified(b);
    MemorySink out;
    CreateOptions o;
    o.undoData = undo;
    o.validation = validation;
    EXPECT_TRUE(createPatch(original, modified, out, o).ok());
    return out.bytes;
}

// Hooks whose confirm counts each question in *asked and answers yes. The pointer is captured by
// value, so the counter must outlive every call made with these hooks. Tests read asked == 0 as
// proof that no question was put.
Hooks answering(bool yes, int* asked)
{
    Hooks h;
    h.confirm = [=](const std::string&) {
        ++*asked;
        return yes;
    };
    return h;
}

// Every grouping of records into reads and writes, by one thread and by two.
const std::vector<SpanTuning> kTunings = {{},           {0, 1},       {0, 256 * 1024}, {1u << 30, 1u << 30},
                                          {100, 600},   {0, 1, 0},    {16384, 4096, 0}, {1u << 30, 1u << 30, 0}};

} // namespace

// The records are out of file order (10 before 0), and each lands at its own offset.
TEST(PpfApply, AppliesPpf1)
{
    MemoryTarget target(pattern(100));
    std::string expected = target.bytes;
    expected.replace(10, 3, "abc");
    expected.replace(0, 1, "Z");
    ASSERT_TRUE(applyPatch(parse(ppf1({{10, "abc", ""}, {0, "Z", ""}})), target).ok());
    EXPECT_TRUE(sameBytes(target.bytes, expected));
}

// Size and block both match, so confirm is never called: asked stays 0 even though the hook would
// have answered no.
TEST(PpfApply, AppliesPpf2WhenSizeAndBlockMatch)
{
    const std::string original = pattern(0x9320 + 2000);
    MemoryTarget target(original);
    Patch p = parse(ppf2(static_cast<std::uint32_t>(original.size()), original.substr(0x9320, 1024),
                         {{0x9320 + 5, "hello", ""}}, std::string("id")));
    int asked = 0;
    ASSERT_TRUE(applyPatch(p, target, answering(false, &asked)).ok());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(target.bytes.substr(0x9320 + 5, 5), "hello");
}

// The patch declares one byte more than the target holds. With no confirm hook the run stops as
// Mismatch, naming the length. One asked counter runs across all three calls, so it reads 1 after
// the refusal and 2 after the acceptance.
TEST(PpfApply, Ppf2SizeMismatchIsRefusedWithoutATerminalAndAskedWithOne)
{
    const std::string original = pattern(0x9320 + 2000);
    Patch p = parse(ppf2(static_cast<std::uint32_t>(original.size() + 1), original.substr(0x9320, 1024),
                         {{7, "x", ""}}));
    MemoryTarget target(original);
    Result<> refused = applyPatch(p, target);
    EXPECT_EQ(statusOf(refused), Status::Mismatch);
    EXPECT_NE(reasonOf(refused).find("bytes long"), std::string::npos) << reasonOf(refused);
    EXPECT_EQ(target.writes, 0);

    int asked = 0;
    Result<> declined = applyPatch(p, target, answering(false, &asked));
    EXPECT_EQ(statusOf(declined), Status::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(target.writes, 0);
    EXPECT_TRUE(sameBytes(target.bytes, original));

    // Only after a yes is anything written: the one record puts 'x' at offset 7.
    ASSERT_TRUE(applyPatch(p, target, answering(true, &asked)).ok());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(target.bytes[7], 'x');
}

// Image type 1 takes the 1024-byte block from 0x80A0 and type 0 from 0x9320. A copy of the file
// matching at that offset applies, and flipping that block's last byte is refused.
TEST(PpfApply, Ppf3BlockMismatchIsAskedAndTheImageTypePicksTheBlock)
{
    const std::string original = pattern(0x9320 + 2000);
    for (std::uint8_t type : {0, 1}) {
        const std::size_t at = type == 1 ? 0x80A0 : 0x9320;
        Ppf3Options o;
        o.imageType = type;
        o.validation = true;
        o.block = original.substr(at, 1024);
        MemoryTarget matching(original);
        EXPECT_TRUE(applyPatch(parse(ppf3(o, {{3, "q", ""}})), matching).ok());

        std::string other = original;
        // The bitwise complement always gives a different byte. Changing the block's last byte
        // (at+1023) shows that the whole 1024 bytes are compared.
        other[at + 1023] = static_cast<char>(~other[at + 1023]);
        MemoryTarget target(other);
        Result<> refused = applyPatch(parse(ppf3(o, {{3, "q", ""}})), target);
        EXPECT_EQ(statusOf(refused), Status::Mismatch);
        EXPECT_NE(reasonOf(refused).find("validation block"), std::string::npos) << reasonOf(refused);
        EXPECT_EQ(target.writes, 0);
    }
}

// The 100-byte target ends long before either block offset used above. Reading the block therefore
// fails, and that is reported as Mismatch rather than as a file error.
TEST(PpfApply, TargetTooShortForTheBlockCountsAsAMismatch)
{
    Ppf3Options o;
    o.validation = true;
    MemoryTarget target(pattern(100));
    Result<> outcome = applyPatch(parse(ppf3(o, {{3, "q", ""}})), target);
    EXPECT_EQ(statusOf(outcome), Status::Mismatch);
    EXPECT_EQ(target.writes, 0);
}

// Three ways past the end of a 100-byte file. A ppf1 record at 95 with 6 bytes ends at 101. A ppf3
// record starts at exactly 100, after a valid one at 1. A third record sits far beyond the file.
// Even with confirm answering yes, nothing is asked and nothing is written, not even the valid
// record at 1. The whole patch is judged before the first write.
TEST(PpfApply, RecordsPastTheEndOfTheFileAreRefused)
{
    for (const std::string& bytes : {ppf1({{95, "123456", ""}}), ppf3({}, {{1, "a", ""}, {100, "b", ""}}),
                                     ppf3({}, {{0xFFFFFFFFFF00ull, "far", ""}})}) {
        MemoryTarget target(pattern(100));
        int asked = 0;
        Result<> outcome = applyPatch(parse(bytes), target, answering(true, &asked));
        EXPECT_EQ(statusOf(outcome), Status::Mismatch);
        EXPECT_NE(reasonOf(outcome).find("past the end"), std::string::npos) << reasonOf(outcome);
        EXPECT_EQ(target.writes, 0);
        EXPECT_EQ(asked, 0);
    }
}

TEST(PpfApply, RoundTripsWithEveryGrouping)
{
    // A fixed seed keeps the random data, and so the patch, the same on every run.
    std::mt19937_64 random(11);
    const std::string a = randomBytes(random, 600000);
    const std::string b = scatter(random, a, 400, 600);
    const Patch p = parse(makePatch(a, b, true));
    // Each tuning must give the same bytes both ways: apply ends at b and undo brings it back to
    // a.
    for (const SpanTuning& tuning : kTunings) {
        MemoryTarget target(a);
        ASSERT_TRUE(applyPatch(p, target, {}, tuning).ok());
        EXPECT_TRUE(sameBytes(target.bytes, b));
        ASSERT_TRUE(undoPatch(p, target, {}, tuning).ok());
        EXPECT_TRUE(sameBytes(target.bytes, a));
    }
}

// Two changes, at 100 and at 40000, give records far apart. Each tuning may then group them in its
// own way.
TEST(PpfApply, UndoChecksTheRecordsBeforeWriting)
{
    const std::string a = pattern(50000);
    std::string b = a;
    b.replace(100, 3, "new");
    b.replace(40000, 2, "xy");
    const Patch p = parse(makePatch(a, b, true));
    for (const SpanTuning& tuning : kTunings) {
        // Not applied at all: nothing to undo.
        MemoryTarget untouched(a);
        Result<> outcome = undoPatch(p, untouched, {}, tuning);
        EXPECT_EQ(statusOf(outcome), Status::AlreadyDone);
        EXPECT_NE(reasonOf(outcome).find("already undone"), std::string::npos) << reasonOf(outcome);
        EXPECT_EQ(untouched.writes, 0);
        // Applied, then one byte of the second record changed: it holds
        // neither its new nor its original data.
        std::string changed = b;
        // a holds 233 at 40001 ((40001*13 + 412) mod 256), and b holds 'y', so 'Q' matches
        // neither.
        changed[40001] = 'Q';
        MemoryTarget partly(changed);
        outcome = undoPatch(p, partly, {}, tuning);
        EXPECT_EQ(statusOf(outcome), Status::NotApplied);
        // 0x9C41 is 40001, the changed byte itself, not the record start 0x9C40. The reason
        // therefore points at the first byte that fits neither side.
        EXPECT_NE(reasonOf(outcome).find("offset 0x9C41"), std::string::npos) << reasonOf(outcome);
        EXPECT_EQ(partly.writes, 0);
        EXPECT_TRUE(sameBytes(partly.bytes, changed));
    }
}

// Undo judges the block as the patched file holds it. The block in b already carries "MODS", so it
// matches with no question.
TEST(PpfApply, UndoComparesTheBlockAsThePatchedFileHoldsIt)
{
    // The patch changes bytes inside the validation block: undo goes on
    // without a question.
    const std::string a = pattern(0x9320 + 3000);
    std::string b = a;
    b.replace(0x9320 + 10, 4, "MODS");
    const Patch p = parse(makePatch(a, b, true));
    MemoryTarget target(b);
    int asked = 0;
    ASSERT_TRUE(undoPatch(p, target, answering(false, &asked)).ok());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(sameBytes(target.bytes, a));

    // A block byte that no record touches differs: asked; refused without a terminal.
    std::string other = b;
    // Byte 500 of the block lies outside the 4 changed bytes, so no record explains its change.
    // Without hooks the result is Mismatch, a no gives Declined, and nothing is written until the
    // yes.
    other[0x9320 + 500] = static_cast<char>(~other[0x9320 + 500]);
    MemoryTarget changed(other);
    EXPECT_EQ(statusOf(undoPatch(p, changed)), Status::Mismatch);
    EXPECT_EQ(statusOf(undoPatch(p, changed, answering(false, &asked))), Status::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changed.writes, 0);
    ASSERT_TRUE(undoPatch(p, changed, answering(true, &asked)).ok());
    // Undo writes only the record bytes, so the flipped block byte survives in the result.
    std::string expected = a;
    expected[0x9320 + 500] = other[0x9320 + 500];
    EXPECT_TRUE(sameBytes(changed.bytes, expected));
}

// Neither a ppf1 patch nor a ppf3 patch without undo data can be undone. Both are BadPatch, and
// the file is untouched.
TEST(PpfApply, UndoNeedsA30PatchWithUndoData)
{
    const std::string a = pattern(1000);
    MemoryTarget target(a);
    EXPECT_EQ(statusOf(undoPatch(parse(ppf1({{1, "x", ""}})), target)), Status::BadPatch);
    EXPECT_EQ(statusOf(undoPatch(parse(ppf3({}, {{1, "x", ""}})), target)), Status::BadPatch);
    EXPECT_EQ(target.writes, 0);
}

// Record 2's original bytes at 105..109 are the "AAAAA" that record 1 wrote. To end at a, record
// 1's original must be the last thing written on 100..109. Restoring in file order would leave
// AAAAA at 105..109.
TEST(PpfApply, OverlappingAndUnsortedRecordsFollowRecordOrder)
{
    const std::string a = pattern(1000);
    // Record 2 overlaps record 1; record 3 comes first in the file.
    Ppf3Options o;
    o.undo = true;
    std::string b = a;
    b.replace(100, 10, "AAAAAAAAAA");
    b.replace(105, 10, "BBBBBBBBBB");
    b.replace(10, 2, "CC");
    const std::vector<HandRecord> records = {
        {100, "AAAAAAAAAA", a.substr(100, 10)},
        {105, "BBBBBBBBBB", "AAAAA" + a.substr(110, 5)}, // its original is what record 1 left
        {10, "CC", a.substr(10, 2)},
    };
    const Patch p = parse(ppf3(o, records));
    for (const SpanTuning& tuning : kTunings) {
        MemoryTarget target(a);
        ASSERT_TRUE(applyPatch(p, target, {}, tuning).ok());
        EXPECT_TRUE(sameBytes(target.bytes, b));
        ASSERT_TRUE(undoPatch(p, target, {}, tuning).ok());
        EXPECT_TRUE(sameBytes(target.bytes, a));
    }
}

// A clean undo on a fresh target counts the writes this tuning makes. The failing write is then
// chosen as the first, the middle (writes/2+1) and the last. In each case the file must come back
// to b exactly, with a reason that says it was put back.
TEST(PpfApply, AFailedUndoWritePutsTheFileBack)
{
    std::mt19937_64 random(5);
    const std::string a = randomBytes(random, 200000);
    const std::string b = scatter(random, a, 50, 300);
    const Patch p = parse(makePatch(a, b, true));
    for (const SpanTuning& tuning : kTunings) {
        MemoryTarget counting(b);
        ASSERT_TRUE(undoPatch(p, counting, {}, tuning).ok());
        // The number of writes depends on the tuning, so it is counted again for each one.
        const long writes = counting.writes;
        for (long failing : {1L, writes / 2 + 1, writes}) {
            MemoryTarget target(b);
            target.failWrite = failing;
            Result<> outcome = undoPatch(p, target, {}, tuning);
            EXPECT_EQ(statusOf(outcome), Status::FileError);
            EXPECT_NE(reasonOf(outcome).find("put back"), std::string::npos) << reasonOf(outcome);
            EXPECT_TRUE(sameBytes(target.bytes, b));
        }
    }
}

TEST(PpfApply, ReportsProgressUpToTheEnd)
{
    std::mt19937_64 random(9);
    const std::string a = randomBytes(random, 100000);
    const std::string b = scatter(random, a, 30, 100);
    const Patch p = parse(makePatch(a, b, false));
    MemoryTarget target(a);
    // lastTotal starts at 1 and lastDone at 0. The final equality therefore fails if progress is
    // never reported at all.
    std::uint64_t lastDone = 0, lastTotal = 1;
    Hooks h;
    h.progress = [&](std::uint64_t done, std::uint64_t total) {
        // Progress may repeat a value but never go back.
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(applyPatch(p, target, h).ok());
    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_GE(lastTotal, 2 * 30u); // the bytes judged, then written
}

namespace {

// a with the new data of the records that start in [from, to) put in, as a
// run cut short between two writes leaves it.
std::string withRecords(const std::string& a, const Patch& p, std::uint64_t from, std::uint64_t to)
{
    std::string s = a;
    // Only records whose start offset falls in [from, to) are put in. A record that starts before
    // from but reaches into the range is left out. Each writes p.count(r) bytes of its new data.
    for (const Record& r : p.records)
        if (r.offset >= from && r.offset < to)
            s.replace(r.offset, p.count(r), reinterpret_cast<const char*>(p.newData(r)), p.count(r));
    return s;
}

} // namespace

// The changes at 40 and 0x9320+8 start below 0x9320+100, and those at 0x9320+700 and 0x9320+3000
// start above it. The block therefore holds a mix of new and old bytes in each partial state.
TEST(PpfApply, APartlyAppliedPatchIsFinishedOrUndone)
{
    // Records inside the validation block and outside it; half of them put in.
    const std::string a = pattern(0x9320 + 5000);
    std::string b = a;
    for (std::size_t at : {std::size_t{40}, std::size_t{0x9320 + 8}, std::size_t{0x9320 + 700}, std::size_t{0x9320 + 3000}})
        b.replace(at, 3, "new");
    const Patch p = parse(makePatch(a, b, true));
    ASSERT_TRUE(p.validation);
    // Three partial states: the changes starting below 0x9320+100, the rest, and only those inside
    // the block that start below 0x9320+100.
    const std::vector<std::string> partly = {withRecords(a, p, 0, 0x9320 + 100), withRecords(a, p, 0x9320 + 100, ~0ull),
                                             withRecords(a, p, 0x9320, 0x9320 + 100)};
    for (const SpanTuning& tuning : kTunings) {
        for (const std::string& start : partly) {
            int asked = 0;
            MemoryTarget finished(start);
            // Apply must finish the patch and undo must take it back, each from the same partial
            // state. The hooks answer no, so any question would fail the run.
            ASSERT_TRUE(applyPatch(p, finished, answering(false, &asked), tuning).ok());
            EXPECT_TRUE(sameBytes(finished.bytes, b));
            MemoryTarget undone(start);
            ASSERT_TRUE(undoPatch(p, undone, answering(false, &asked), tuning).ok());
            EXPECT_TRUE(sameBytes(undone.bytes, a));
            // asked accumulates over both calls and every state. Zero means the block check
            // accepted each mixed state by itself.
            EXPECT_EQ(asked, 0) << "the block fits part-way through";
        }
        // A block byte that no record touches still tells another file.
        std::string other = partly[0];
        // partly[0] already holds the changes at 40 and 0x9320+8. Byte 500 of the block is
        // untouched by every record, so the flipped byte marks a different file in both
        // directions.
        other[0x9320 + 500] = static_cast<char>(~other[0x9320 + 500]);
        MemoryTarget refused(other);
        EXPECT_EQ(statusOf(applyPatch(p, refused, {}, tuning)), Status::Mismatch);
        EXPECT_EQ(statusOf(undoPatch(p, refused, {}, tuning)), Status::Mismatch);
        EXPECT_EQ(refused.writes, 0);
    }
}

// Patches with and without undo data both report AlreadyDone, rather than Ok, when there is
// nothing to write.
TEST(PpfApply, NothingToDoIsItsOwnStatusAndWritesNothing)
{
    const std::string a = pattern(0x9320 + 2000);
    std::string b = a;
    b.replace(0x9320 + 8, 3, "new");
    b.replace(90, 2, "xy");
    for (bool undo : {true, false}) {
        const Patch p = parse(makePatch(a, b, undo));
        for (const SpanTuning& tuning : kTunings) {
            MemoryTarget applied(b);
            const Result<> again = applyPatch(p, applied, {}, tuning);
            EXPECT_EQ(statusOf(again), Status::AlreadyDone);
            EXPECT_NE(reasonOf(again).find("already applied"), std::string::npos) << reasonOf(again);
            EXPECT_EQ(applied.writes, 0);
            // Undo is only tried when the patch carries undo data; on a it has nothing to restore.
            if (undo) {
                MemoryTarget original(a);
                EXPECT_EQ(statusOf(undoPatch(p, original, {}, tuning)), Status::AlreadyDone);
                EXPECT_EQ(original.writes, 0);
            }
        }
    }
}

TEST(PpfApply, OverlappingRecordsAreJudgedInThePatchsOrder)
{
    const std::string a = pattern(1000);
    Ppf3Options o;
    o.undo = true;
    // Record 2 overlaps record 1 and writes over part of it; record 3 comes
    // first in the file.
    const std::vector<HandRecord> records = {
        {100, "AAAAAAAAAA", a.substr(100, 10)},
        {105, "BBBBBBBBBB", "AAAAA" + a.substr(110, 5)},
        {10, "CC", a.substr(10, 2)},
    };
    const Patch p = parse(ppf3(o, records));
    std::string b = a;
    b.replace(100, 10, "AAAAAAAAAA");
    b.replace(105, 10, "BBBBBBBBBB");
    b.replace(10, 2, "CC");
    // firstOnly is the state a run in patch order leaves when it stops after record 1.
    std::string firstOnly = a; // a run in the patch's order cut after record 1
    firstOnly.replace(100, 10, "AAAAAAAAAA");
    std::string secondOnly = a; // record 2 without record 1: each byte new or old, as a torn write leaves it
    secondOnly.replace(105, 10, "BBBBBBBBBB");
    std::string neither = firstOnly; // one byte that no run leaves
    // a holds 'p' at 107 ((107*13 + 1) mod 256 = 112). Record 1 writes 'A' there, and record 2
    // writes 'B' or restores 'A', so 'Z' fits no record's new or original data.
    neither[107] = 'Z';
    struct Case {
        const char* name;
        std::string start;
        Status apply, undo;
    };
    // Each case gives a starting state and the expected status of apply and of undo. Apply must
    // end at b from every start, even the one with a foreign byte.
    for (const Case& c : std::vector<Case>{
             {"nothing applied", a, Status::Ok, Status::AlreadyDone},
             {"the first record only", firstOnly, Status::Ok, Status::Ok},
             {"the first and the third", withRecords(firstOnly, p, 0, 50), Status::Ok, Status::Ok},
             {"all", b, Status::AlreadyDone, Status::Ok},
             {"the second without the first", secondOnly, Status::Ok, Status::Ok},
             {"a byte that holds neither", neither, Status::Ok, Status::NotApplied},
         }) {
        for (const SpanTuning& tuning : kTunings) {
            MemoryTarget applied(c.start), undone(c.start);
            EXPECT_EQ(statusOf(applyPatch(p, applied, {}, tuning)), c.apply) << c.name;
            EXPECT_TRUE(sameBytes(applied.bytes, b)) << c.name;
            EXPECT_EQ(statusOf(undoPatch(p, undone, {}, tuning)), c.undo) << c.name;
            // When undo refuses, the target must be left exactly as it started; otherwise it must
            // end at a.
            EXPECT_TRUE(sameBytes(undone.bytes, c.undo == Status::NotApplied ? c.start : a)) << c.name;
        }
    }
}

// A write that fails partway through apply reports PartlyWritten. A second apply on the same
// target must then finish the patch to b, whichever write failed and whichever tuning was used.
TEST(PpfApply, AFailedApplyWriteLeavesAFileThatAnotherRunFinishes)
{
    std::mt19937_64 random(12);
    const std::string a = randomBytes(random, 300000);
    const std::string b = scatter(random, a, 60, 300);
    const Patch p = parse(makePatch(a, b, true));
    for (const SpanTuning& tuning : kTunings) {
        MemoryTarget counting(a);
        ASSERT_TRUE(applyPatch(p, counting, {}, tuning).ok());
        for (long failing : {1L, counting.writes / 2 + 1, static_cast<long>(counting.writes)}) {
            MemoryTarget target(a);
            target.failWrite = failing;
            const Result<> cut = applyPatch(p, target, {}, tuning);
            EXPECT_EQ(statusOf(cut), Status::PartlyWritten) << reasonOf(cut);
            EXPECT_NE(reasonOf(cut).find("partly patched"), std::string::npos) << reasonOf(cut);
            // The rerun starts from whatever the failed run left in the target.
            ASSERT_TRUE(applyPatch(p, target, {}, tuning).ok());
            EXPECT_TRUE(sameBytes(target.bytes, b));
        }
    }
}

TEST(PpfApply, ACheckEndsAsApplyWouldAndWritesNothing)
{
    const std::string a = pattern(0x9320 + 2000);
    std::string b = a;
    b.replace(0x9320 + 8, 3, "new");
    b.replace(0x9320 + 1500, 3, "two");
    std::string otherBlock = a;
    // a holds 225 at this offset, so 'Z' changes a block byte that no record touches.
    otherBlock[0x9320 + 900] = 'Z';
    std::string oneOfTwo = a; // a run cut short between the two records
    oneOfTwo.replace(0x9320 + 8, 3, "new");
    std::string torn = a; // a write cut inside the second record
    // Only the first of the three bytes of "two" is written at 0x9320+1500.
    torn.replace(0x9320 + 1500, 1, "t");
    struct Case {
        const char* name;
        Patch patch;
        std::string target;
        Status check, apply;
    };
    // checkPatch returns the same status as apply in every case except the partial ones. There it
    // reports PartlyApplied, while apply finishes and returns Ok. The first record at a.size() is
    // already one byte past the end.
    for (const Case& c : std::vector<Case>{
             {"fits", parse(makePatch(a, b, true)), a, Status::Ok, Status::Ok},
             {"already applied", parse(makePatch(a, b, true)), b, Status::AlreadyDone, Status::AlreadyDone},
             {"another block", parse(makePatch(a, b, true)), otherBlock, Status::Mismatch, Status::Mismatch},
             {"past the end", parse(ppf1({{a.size(), "x", ""}})), a, Status::Mismatch, Status::Mismatch},
             {"one record of two", parse(makePatch(a, b, true)), oneOfTwo, Status::PartlyApplied, Status::Ok},
             {"one record of two, without undo data", parse(makePatch(a, b, false)), oneOfTwo, Status::PartlyApplied,
              Status::Ok},
             {"a record torn", parse(makePatch(a, b, true)), torn, Status::PartlyApplied, Status::Ok},
         }) {
        MemoryTarget checked(c.target), applied(c.target);
        EXPECT_EQ(statusOf(checkPatch(c.patch, checked)), c.check) << c.name;
        EXPECT_EQ(statusOf(applyPatch(c.patch, applied)), c.apply) << c.name;
        // A check never writes and leaves the target's bytes unchanged.
        EXPECT_EQ(checked.writes, 0) << c.name;
        EXPECT_TRUE(sameBytes(checked.bytes, c.target)) << c.name;
    }
}

namespace {

// A memory target that keeps a copy of every write, in order. Two threads
// write at once where the run is split in halves (parallelFrom): the log
// takes one write at a time.
class RecordingTarget : public MemoryTarget {
public:
    using MemoryTarget::MemoryTarget;
    // The lock covers only the push onto the log, and the base write runs after it is released. A
    // log entry is taken for every write, including one that then fails.
    Result<> write(std::uint64_t offset, const void* buffer, std::size_t n) override
    {
        {
            const std::lock_guard<std::mutex> lock(m_logMutex);
            log.push_back({offset, std::string(static_cast<const char*>(buffer), n)});
        }
        return MemoryTarget::write(offset, buffer, n);
    }
    struct Write {
        std::uint64_t offset;
        std::string bytes;
    };
    std::vector<Write> log;

private:
    std::mutex m_logMutex;
};

// What a file holds when a run's writes stop at byte `cut` of write number
// `index` (a kill, a full disk): the writes before it whole, that one's
// first bytes, nothing after.
std::string cutAt(std::string start, const std::vector<RecordingTarget::Write>& log, std::size_t index,
                  std::size_t cut)
{
    // Writes before index are replayed whole, in log order, so later overlapping writes win as
    // they did in the run. The caller must keep cut no larger than that write's size. Example:
    // index 0 with cut 1 gives start with only the first byte of the first write.
    for (std::size_t i = 0; i < index; ++i)
        start.replace(log[i].offset, log[i].bytes.size(), log[i].bytes);
    // For a one-byte write, both n/2 and n-1 are 0, so this replaces nothing. The state then holds
    // only the earlier writes.
    start.replace(log[index].offset, cut, log[index].bytes.substr(0, cut));
    return start;
}

} // namespace

TEST(PpfApply, AWriteCutAtAnyByteIsFinishedByApplyAndTakenBackByUndo)
{
    // Records inside the validation block and around it, close enough to be
    // written as one stretch, and scattered ones: a cut inside a record (its
    // first bytes new, the rest old) and inside the block.
    std::mt19937_64 random(21);
    const std::string a = randomBytes(random, 0x9320 + 300000);
    std::string b = scatter(random, a, 40, 200);
    // The block covers 0x9320 up to 0x9720. The 40-byte runs at 0x9300 and 0x9710 straddle its
    // start and its end, and those at 0x93F0 and 0x9600 lie inside. The complement makes every
    // byte in them differ from a.
    for (std::uint64_t at : {0x9300u, 0x93F0u, 0x9600u, 0x9710u})
        for (std::size_t i = 0; i < 40; ++i)
            b[at + i] = static_cast<char>(~a[at + i]);
    const Patch p = parse(makePatch(a, b, true));
    ASSERT_TRUE(p.validation);
    struct Direction {
        const char* name;
        const std::string& from;
        bool undo;
    };
    // Each direction is run once in full to record its writes. For each write and for cuts after
    // 1, half and n-1 bytes, the cut state must be finished by rerunning the same direction and
    // taken back by running the other.
    for (const Direction& d : {Direction{"apply", a, false}, Direction{"undo", b, true}}) {
        // Only three tunings are used: the default, one-byte groups, and a two-number tuning with
        // a third value of 0.
        for (const SpanTuning& tuning : {SpanTuning{}, SpanTuning{0, 1}, SpanTuning{16384, 4096, 0}}) {
            RecordingTarget run(d.from);
            ASSERT_TRUE((d.undo ? undoPatch(p, run, {}, tuning) : applyPatch(p, run, {}, tuning)).ok());
            for (std::size_t w = 0; w < run.log.size(); ++w) {
                const std::size_t n = run.log[w].bytes.size();
                for (std::size_t cut : {std::size_t{1}, n / 2, n - 1}) {
                    const std::string state = cutAt(d.from, run.log, w, cut);
                    MemoryTarget finished(state), back(state);
                    const Result<> again = d.undo ? undoPatch(p, finished, {}, tuning) : applyPatch(p, finished, {}, tuning);
                    ASSERT_TRUE(again.ok()) << d.name << " again after write " << w << " cut at " << cut << ": "
                                            << reasonOf(again);
                    EXPECT_TRUE(sameBytes(finished.bytes, d.undo ? a : b)) << d.name << " " << w << " " << cut;
                    const Result<> reverse = d.undo ? applyPatch(p, back, {}, tuning) : undoPatch(p, back, {}, tuning);
                    ASSERT_TRUE(reverse.ok()) << d.name << " reversed after write " << w << " cut at " << cut << ": "
                                              << reasonOf(reverse);
                    EXPECT_TRUE(sameBytes(back.bytes, d.undo ? b : a)) << d.name << " " << w << " " << cut;
                }
            }
        }
    }
}
