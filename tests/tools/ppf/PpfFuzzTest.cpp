// Seeded random-mutation test of the patch reader (runs in CI, a few
// seconds): for every mutated patch, no crash, no hang, and a patch that is
// refused, whether by the reader or by apply and undo, writes nothing.
#include "tools/ppf/PpfTestSupport.h"
#include "tools/ppf/Apply.h"
#include "tools/ppf/Create.h"
#include "tools/ppf/PpfFormat.h"

#include <chrono>

#include <gtest/gtest.h>

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
using ozo::Result;

namespace {

// Seed patches: every version and layout.
std::vector<std::string> seeds(const std::string& original, std::mt19937_64& random)
{
    // The 1024 bytes at 0x9320, where the reference layout takes a BIN image's validation block,
    // so the 2.0 and full 3.0 seeds match the unmutated original.
    const std::string block = original.substr(0x9320, 1024);
    std::vector<std::string> out;
    // The last record covers bytes 39990 to 39999, ending exactly at the 40000-byte original's
    // end, so a mutation that raises its offset or count reaches past the target.
    out.push_back(ppf1({{10, "abc", ""}, {0x9320, "in block", ""}, {39990, "0123456789", ""}}));
    out.push_back(ppf2(static_cast<std::uint32_t>(original.size()), block, {{5, "x", ""}, {300, "yy", ""}},
                       std::string("file id of a 2.0 patch")));
    Ppf3Options full;
    full.validation = true;
    full.undo = true;
    full.block = block;
    full.fileId = "file id";
    // Each undo string is copied from the original at the record's own offset and length, so the
    // seed's undo data agrees with the target it is tried on.
    out.push_back(ppf3(full, {{7, "new", original.substr(7, 3)}, {0x9321, "zz", original.substr(0x9321, 2)}}));
    // No validation and no undo: one record at the first byte and one at the last byte of the
    // original.
    out.push_back(ppf3({}, {{0, "a", ""}, {39999, "b", ""}}));
    Ppf3Options gi;
    gi.imageType = 1;
    gi.validation = true;
    gi.block = original.substr(0x80A0, 1024);
    // A 255-byte record, the most a one-byte count holds, in a patch of image type 1 whose block
    // comes from 0x80A0.
    out.push_back(ppf3(gi, {{100, std::string(255, 'g'), ""}}));
    // A created patch with undo data.
    MemoryTarget a(original), b(scatter(random, original, 40, 400));
    MemorySink sink;
    CreateOptions o;
    o.undoData = true;
    o.fileId = "made here";
    EXPECT_TRUE(createPatch(a, b, sink, o).ok());
    out.push_back(sink.bytes);
    return out;
}

} // namespace

TEST(PpfFuzz, MutatedPatchesNeverCrashHangOrWriteWhenRefused)
{
    // A fixed seed makes every run mutate the same way, so the iteration number printed with a
    // failure can be replayed.
    std::mt19937_64 random(20240611);
    std::string original(40000, '\0');
    // A pattern that varies with position, e.g. byte 300 holds (2100 + 1) & 0xff = 53, so any
    // write shows as a changed byte.
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<char>((i * 7 + i / 300) & 0xff);
    const std::vector<std::string> base = seeds(original, random);

    const int iterations = 100000;
    int unreadable = 0, refused = 0, applied = 0;
    const auto start = std::chrono::steady_clock::now();
    auto slowest = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < iterations; ++i) {
        // A copy is mutated; the seeds in base stay intact for later iterations.
        std::string patch = base[random() % base.size()];
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c)
            mutate(random, patch, original.size());

        const auto before = std::chrono::steady_clock::now();
        Result<Patch> read = readPatch(std::string_view(patch));
        if (!read.ok()) {
            ++unreadable;
            EXPECT_FALSE(reasonOf(read).empty());
        } else {
            // Modes 0 and 2 apply, 1 and 3 undo with SpanTuning {0, 64}; modes 2 and 3 answer no
            // to every confirm question, so each readable patch meets both hook answers.
            for (int mode = 0; mode < 4; ++mode) {
                MemoryTarget target(original);
                Hooks hooks;
                if (mode >= 2)
                    hooks.confirm = [](const std::string&) { return false; };
                SpanTuning tuning;
                if (mode % 2)
                    tuning = {0, 64};
                Result<> outcome = mode % 2 ? undoPatch(*read, target, hooks, tuning)
                                            : applyPatch(*read, target, hooks, tuning);
                if (outcome.ok()) {
                    ++applied;
                    EXPECT_EQ(target.bytes.size(), original.size());
                } else {
                    ++refused;
                    // A refusal must come before any write: even a partial write that left the
                    // bytes as they were fails here.
                    EXPECT_EQ(target.writes, 0) << "iteration " << i << ": " << reasonOf(outcome);
                    EXPECT_TRUE(target.bytes == original) << "iteration " << i;
                    EXPECT_FALSE(reasonOf(outcome).empty());
                }
            }
        }
        // Timed per patch, covering the read and all four modes.
        slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
        // Stops at the first failure so one broken case does not repeat through the remaining
        // iterations.
        if (::testing::Test::HasFailure())
            break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double slowestMs = std::chrono::duration<double, std::milli>(slowest).count();
    // A hang shows as one patch taking far longer than the others.
    EXPECT_LT(slowestMs, 2000.0);
    EXPECT_LT(seconds, 50.0);
    // The mutations reach every outcome.
    EXPECT_GT(unreadable, iterations / 10);
    EXPECT_GT(refused, 100);
    EXPECT_GT(applied, 100);
    std::printf("%d patches: %d unreadable, %d refusals, %d applied; %.2f s, slowest %.2f ms\n", iterations,
                unreadable, refused, applied, seconds, slowestMs);
}
