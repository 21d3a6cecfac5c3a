// How the library reports failures: the reason of a failed read, write or
// append passed on with what was being done, and a new patch file that never
// outlives a failure. (The statuses as error codes: tests/core/PpfToolsTest.cpp.)
#include "tools/ppf/PpfTestSupport.h"
#include "support/TempFolder.h"
#include "tools/ppf/Apply.h"
#include "tools/ppf/Create.h"
#include "tools/ppf/PpfFile.h"
#include "tools/ppf/PpfFormat.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
using ozo::Result;

namespace {

// A memory target whose reads fail where they would take the byte at failAt.
class FailingTarget : public MemoryTarget {
public:
    using MemoryTarget::MemoryTarget;
    // Fails any read whose range [offset, offset + n) holds failAt. Writing the test as failAt −
    // offset < n avoids the overflow that offset + n could cause.
    Result<> read(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        if (failAt >= offset && failAt - offset < n)
            return ozo::failure("bad sector", std::make_error_code(std::errc::io_error));
        return MemoryTarget::read(offset, buffer, n);
    }
    // All ones lies past any byte of a memory file, so reads never fail until a test sets this.
    std::uint64_t failAt = ~std::uint64_t{0};
};

std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 29 + i / 113) & 0xff);
    return s;
}

// A patch that cannot be parsed is recorded as a non-fatal failure. An empty Patch is returned so
// the test can still report its other checks.
Patch parse(const std::string& bytes)
{
    Result<Patch> patch = readPatch(std::string_view(bytes));
    EXPECT_TRUE(patch.ok()) << reasonOf(patch);
    return patch.ok() ? std::move(*patch) : Patch{};
}

} // namespace

TEST(PpfFailure, CreateSaysWhichFileCouldNotBeRead)
{
    const std::size_t size = 0x9320 + 2048;
    struct Case {
        const char* name;
        bool inOriginal;
        std::uint64_t failAt;
        std::uint64_t parallelFrom;
        const char* reason;
    };
    // never, as parallelFrom, leaves the helper thread unused; 0 starts it, as the file sizes
    // below depend on.
    const std::uint64_t never = ~std::uint64_t{0};
    const std::size_t big = 3u << 20;
    for (const Case& c : std::vector<Case>{
             {"the original's validation block", true, 0x9320 + 5, never, "cannot read the original: bad sector"},
             {"the original", true, 3, never, "cannot read the original: bad sector"},
             {"the modified file", false, 3, never, "cannot read the modified file: bad sector"},
             {"the original, by the helper thread", true, big - 1, 0, "cannot read the original: bad sector"},
             {"the modified file, by the helper thread", false, big - 1, 0,
              "cannot read the modified file: bad sector"},
         }) {
        // Helper-thread cases need the 3 MiB files; the others use a file just large enough for
        // the block plus 1024 bytes.
        const std::size_t n = c.parallelFrom == 0 ? big : size;
        FailingTarget original(pattern(n)), modified(pattern(n));
        // One flipped byte at 10 gives the comparison a difference to record before the failing
        // read is reached.
        modified.bytes[10] = static_cast<char>(~modified.bytes[10]);
        (c.inOriginal ? original : modified).failAt = c.failAt;
        MemorySink out;
        CreateOptions options;
        options.parallelFrom = c.parallelFrom;
        const Result<> result = createPatch(original, modified, out, options);
        // Whichever side fails, the reason names that file ahead of the target's own "bad sector".
        EXPECT_EQ(statusOf(result), Status::FileError) << c.name;
        EXPECT_EQ(reasonOf(result), c.reason) << c.name;
    }
}

TEST(PpfFailure, CreateSaysWhyThePatchCouldNotBeWritten)
{
    // Enough differences that the patch is handed on in several pieces, by
    // one thread and by two.
    std::mt19937_64 random(12);
    const std::string a = randomBytes(random, 3u << 20);
    const std::string b = scatter(random, a, 6000, 200);
    // ~0 keeps creation on one thread, and 0 uses two.
    for (std::uint64_t parallelFrom : {~std::uint64_t{0}, std::uint64_t{0}}) {
        CreateOptions options;
        options.undoData = true;
        options.parallelFrom = parallelFrom;
        options.helperLimit = 100000;
        MemoryTarget original(a), modified(b);
        MemorySink counting;
        // A first run that cannot fail counts how many appends a complete patch needs.
        ASSERT_TRUE(createPatch(original, modified, counting, options).ok());
        ASSERT_GT(counting.appends, 2);
        // Each append, from the first to the last, is made to fail in turn. The reason must carry
        // that append's number, and the count must stop at it.
        for (long failing = 1; failing <= counting.appends; ++failing) {
            MemorySink out;
            out.failAppend = failing;
            const Result<> result = createPatch(original, modified, out, options);
            EXPECT_EQ(statusOf(result), Status::FileError) << failing;
            EXPECT_EQ(reasonOf(result), "cannot write the patch: memory sink: append " + std::to_string(failing)
                                            + " failed");
            EXPECT_EQ(out.appends, failing); // nothing is written after a failed append
        }
    }
}

TEST(PpfFailure, ApplyAndUndoSayWhereTheFileCouldNotBeReadOrWritten)
{
    const std::string a = pattern(0x9320 + 2048);
    Ppf3Options validated;
    validated.validation = true;
    validated.block = a.substr(0x9320, 1024);
    Ppf3Options undo;
    undo.undo = true;
    std::string applied = a;
    applied.replace(100, 2, "ab");
    struct Case {
        const char* name;
        std::string patch;
        bool undo;
        std::string target;
        std::uint64_t failAt;
        long failWrite;
        Status status;
        const char* reason; // how the reason begins
        // SIZE_MAX makes the failing write keep half its bytes. For the 3-byte "abc" that is 1,
        // hence "after 1 bytes". Setting 0 keeps nothing.
        std::size_t keeps = SIZE_MAX; // the bytes the failing write puts in (SIZE_MAX: half)
    };
    for (const Case& c : std::vector<Case>{
             {"the validation block", ppf3(validated, {{100, "ab", ""}}), false, a, 0x9320 + 1, -1, Status::FileError,
              "cannot read the file's validation block: bad sector"},
             // Two records close together are read as one stretch from 100.
             {"a stretch of records", ppf3({}, {{100, "ab", ""}, {110, "cd", ""}}), false, a, 105, -1, Status::FileError,
              "cannot read the file at offset 0x64: bad sector"},
             {"the check before undo", ppf3(undo, {{100, "ab", a.substr(100, 2)}}), true, applied, 101, -1, Status::FileError,
              "cannot read the file at offset 0x64: bad sector"},
             // Once writing has begun the file may be partly patched.
             {"a write", ppf1({{10, "abc", ""}}), false, a, ~std::uint64_t{0}, 1, Status::PartlyWritten,
              "cannot write the file at offset 0xA: memory target: write 1 failed after 1 bytes (the file is partly "
              "patched: apply the patch again to finish)"},
             // A write that failed before any byte reached the file changed nothing.
             {"a write that put nothing in", ppf1({{10, "abc", ""}}), false, a, ~std::uint64_t{0}, 1,
              Status::FileError, "cannot write the file at offset 0xA: memory target: write 1 failed after 0 bytes "
              "(nothing was changed)", 0},
             {"an undo's write that put nothing in", ppf3(undo, {{100, "ab", a.substr(100, 2)}}), true, applied,
              ~std::uint64_t{0}, 1, Status::FileError,
              "cannot write the file at offset 0x64: memory target: write 1 failed after 0 bytes (nothing was "
              "changed)", 0},
         }) {
        FailingTarget target(c.target);
        target.failAt = c.failAt;
        // failWrite −1 leaves every write working, so only failAt can cause the failure.
        target.failWrite = c.failWrite;
        target.failingWriteKeeps = c.keeps;
        const Patch patch = parse(c.patch);
        const Result<> result = c.undo ? undoPatch(patch, target) : applyPatch(patch, target);
        EXPECT_EQ(statusOf(result), c.status) << c.name;
        // rfind(reason, 0) == 0 tests only that the actual reason begins with the expected text.
        // Offsets are given in hex: 0x64 is 100 and 0xA is 10.
        EXPECT_EQ(reasonOf(result).rfind(c.reason, 0), 0u) << c.name << ": " << reasonOf(result);
        // A read failure must stop the work before any write is attempted.
        if (c.failWrite < 0) {
            EXPECT_EQ(target.writes, 0) << c.name;
        }
        // Unless the status admits a partly patched file, the target must still hold exactly its
        // starting bytes.
        if (c.status != Status::PartlyWritten) {
            EXPECT_TRUE(sameBytes(target.bytes, c.target)) << c.name;
        }
    }
}

TEST(PpfFailure, ANewPatchFileAppearsOnlyOnCommit)
{
    ozo::testing::TempFolder dir;
    const std::string path = dir.write("p.ppf", "old patch");
    // Passes only when the folder holds p.ppf alone, so no other file is left behind.
    auto onlyThePatch = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names == std::vector<std::string>{"p.ppf"};
    };
    {
        // Appending to a new OutputFile leaves the existing p.ppf untouched until commit, as both
        // blocks check.
        Result<OutputFile> out = OutputFile::create(path);
        ASSERT_TRUE(out.ok()) << reasonOf(out);
        ASSERT_TRUE(out->append("new", 3).ok());
        // Moved on, as a Result hands it over, it still removes its file.
        OutputFile moved = std::move(*out);
        ASSERT_TRUE(moved.append(" patch", 6).ok());
    }
    // Both objects have gone out of scope without commit: the old contents remain and no other
    // file is left.
    EXPECT_TRUE(onlyThePatch());
    EXPECT_EQ(dir.read("p.ppf"), "old patch");

    Result<OutputFile> out = OutputFile::create(path);
    ASSERT_TRUE(out.ok()) << reasonOf(out);
    ASSERT_TRUE(out->append("new patch", 9).ok());
    EXPECT_EQ(dir.read("p.ppf"), "old patch");
    ASSERT_TRUE(out->commit().ok());
    // commit replaces the old contents with everything appended, leaving a single file.
    EXPECT_EQ(dir.read("p.ppf"), "new patch");
    EXPECT_TRUE(onlyThePatch());

    // Creating at the folder's own path fails with the reason "it is a folder".
    Result<OutputFile> inFolder = OutputFile::create(dir.str());
    ASSERT_FALSE(inFolder.ok());
    EXPECT_EQ(inFolder.reason(), "it is a folder");
}
