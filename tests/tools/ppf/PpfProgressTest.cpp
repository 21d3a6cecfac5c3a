// The progress the library tells while it applies, undoes and creates (by one
// thread and by two), and the progress file the tools write it into.
#include "tools/ppf/PpfTestSupport.h"
#include "tools/ppf/Apply.h"
#include "tools/ppf/Create.h"
#include "tools/ppf/PpfFormat.h"
#include "tools/ppf/ProgressFile.h"

#include "core/WorkProgress.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace ozo::ppf;
using namespace ozo::ppf::testing;
using ozo::WorkProgress;

namespace {

// A target in memory whose reads and writes at or past `slowFrom` take a
// while: the thread that works there ends after the other one.
class SlowTarget : public MemoryTarget {
public:
    SlowTarget(std::string initial, std::uint64_t slowFrom, std::chrono::microseconds pause)
        : MemoryTarget(std::move(initial)), m_slowFrom(slowFrom), m_pause(pause)
    {
    }
    ozo::Result<> read(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        wait(offset);
        return MemoryTarget::read(offset, buffer, n);
    }
    ozo::Result<> write(std::uint64_t offset, const void* buffer, std::size_t n) override
    {
        wait(offset);
        return MemoryTarget::write(offset, buffer, n);
    }

private:
    void wait(std::uint64_t offset) const
    {
        if (offset >= m_slowFrom)
            std::this_thread::sleep_for(m_pause);
    }
    std::uint64_t m_slowFrom;
    std::chrono::microseconds m_pause;
};

// What a hook was told, and whether it was ever called by two threads at once.
struct Told {
    std::vector<WorkProgress> calls;
    bool overlapped = false;
};

Hooks recording(Told& told, std::atomic<bool>& inside)
{
    Hooks h;
    h.progress = [&told, &inside](std::uint64_t done, std::uint64_t total) {
        if (inside.exchange(true))
            told.overlapped = true;
        told.calls.push_back({done, total});
        std::this_thread::sleep_for(std::chrono::microseconds(50)); // room for the other thread to arrive
        inside = false;
    };
    return h;
}

std::string createdPatch(const std::string& a, const std::string& b)
{
    MemoryTarget original(a), modified(b);
    MemorySink out;
    CreateOptions o;
    o.undoData = true;
    EXPECT_TRUE(createPatch(original, modified, out, o).ok());
    return out.bytes;
}

Patch parsed(const std::string& bytes)
{
    auto r = readPatch(std::string_view(bytes));
    EXPECT_TRUE(r.ok()) << reasonOf(r);
    return r.ok() ? std::move(*r) : Patch{};
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Apply, undo and create, by one thread and by two (the second half slowed,
// so that its thread ends last): the hook hears 0 first, done never goes
// back, the total stays, the last call is total of total, it is never called
// by two threads at once, and values in between are told.
TEST(PpfProgress, IsToldFromZeroToTheTotalByOneThreadAtATime)
{
    std::mt19937_64 random(24);
    const std::size_t size = 4u << 20; // four create chunks
    const std::string a = randomBytes(random, size);
    const std::string b = scatter(random, a, 400, 200);
    const Patch p = parsed(createdPatch(a, b));

    enum class Work { Apply, Undo, Create };
    struct Case {
        const char* name;
        Work work;
        bool twoThreads;
    };
    const Case cases[] = {
        {"apply, one thread", Work::Apply, false}, {"apply, two threads", Work::Apply, true},
        {"undo, one thread", Work::Undo, false},   {"undo, two threads", Work::Undo, true},
        {"create, one thread", Work::Create, false}, {"create, two threads", Work::Create, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Told told;
        std::atomic<bool> inside{false};
        const Hooks hooks = recording(told, inside);
        // Spans of at most 4 KiB: many of them, so that the halves are long.
        SpanTuning tuning{0, 4096, c.twoThreads ? 1 : ~std::uint64_t{0}};
        const std::chrono::microseconds pause(300);
        ozo::Result<> outcome;
        std::string expected;
        if (c.work == Work::Create) {
            SlowTarget original(a, size / 2, pause);
            MemoryTarget modified(b);
            MemorySink out;
            CreateOptions o;
            o.undoData = true;
            o.parallelFrom = c.twoThreads ? 0 : ~std::uint64_t{0};
            outcome = createPatch(original, modified, out, o, hooks);
            EXPECT_EQ(out.bytes, createdPatch(a, b));
        } else {
            const bool undo = c.work == Work::Undo;
            SlowTarget target(undo ? b : a, size / 2, pause);
            outcome = undo ? undoPatch(p, target, hooks, tuning) : applyPatch(p, target, hooks, tuning);
            EXPECT_TRUE(sameBytes(target.bytes, undo ? a : b));
        }
        ASSERT_TRUE(outcome.ok()) << reasonOf(outcome);
        ASSERT_GE(told.calls.size(), 3u);
        EXPECT_FALSE(told.overlapped);
        const std::uint64_t total = told.calls.front().total;
        EXPECT_GT(total, 0u);
        EXPECT_EQ(told.calls.front().done, 0u);
        for (std::size_t i = 1; i < told.calls.size(); ++i) {
            EXPECT_EQ(told.calls[i].total, total);
            EXPECT_GE(told.calls[i].done, told.calls[i - 1].done) << "call " << i;
        }
        EXPECT_EQ(told.calls.back(), (WorkProgress{total, total}));
        EXPECT_TRUE(std::any_of(told.calls.begin(), told.calls.end(),
                                [&](const WorkProgress& w) { return w.done > 0 && w.done < total; }));
    }
}

// A check tells no progress, work that ends early (already applied) never
// claims to be done, and creating from empty files is done at once.
TEST(PpfProgress, ChecksTellNothingAndFailuresNeverClaimTheEnd)
{
    std::mt19937_64 random(25);
    const std::string a = randomBytes(random, 200000);
    const std::string b = scatter(random, a, 30, 100);
    const Patch p = parsed(createdPatch(a, b));
    std::vector<WorkProgress> calls;
    Hooks hooks;
    hooks.progress = [&](std::uint64_t done, std::uint64_t total) { calls.push_back({done, total}); };

    MemoryTarget original(a);
    EXPECT_TRUE(checkPatch(p, original, hooks).ok());
    EXPECT_TRUE(calls.empty());

    MemoryTarget patched(b);
    EXPECT_EQ(statusOf(applyPatch(p, patched, hooks)), Status::AlreadyDone);
    ASSERT_FALSE(calls.empty());
    EXPECT_LT(calls.back().done, calls.back().total);

    calls.clear();
    MemoryTarget nothing, nothingToo;
    MemorySink out;
    EXPECT_TRUE(createPatch(nothing, nothingToo, out, CreateOptions{}, hooks).ok());
    EXPECT_EQ(calls, (std::vector<WorkProgress>{{0, 0}}));
}

// The file holds one record, written over the last: the first at once, the
// next ones when the whole percent changes and 50 ms have passed, the last
// (done == total) at once; what an earlier run left is blanked at the start.
TEST(PpfProgressFile, WritesTheFirstAndLastRecordAtOnceAndTheOthersAtMostEvery50Ms)
{
    ozo::testing::TempFolder dir;
    // What an earlier run left tells nothing once the file is opened: a
    // finished record, a longer file, a shorter one.
    for (const std::string& leftover : {ozo::progressRecord({7, 7}), std::string(100, 'x'), std::string("0 1\n")}) {
        const std::string path = dir.write("leftover", leftover);
        ProgressFile file(path);
        EXPECT_TRUE(file.writing());
        EXPECT_EQ(fileText(path), std::string(ozo::progressRecordSize, ' ')) << leftover;
    }
    const std::string path = dir / "progress";
    ProgressFile file(path);
    ASSERT_TRUE(file.writing());
    EXPECT_EQ(fileText(path), "") << "a new file is empty";

    auto holds = [&](WorkProgress expected) {
        const std::string text = fileText(path);
        EXPECT_EQ(text.size(), ozo::progressRecordSize);
        EXPECT_EQ(ozo::readProgressRecord(text), expected) << text;
    };
    const auto first = std::chrono::steady_clock::now();
    file.update(0, 1000);
    holds({0, 1000});
    file.update(500, 1000);
    if (std::chrono::steady_clock::now() - first < ProgressFile::interval) // not held up by a busy machine
        holds({0, 1000});
    std::this_thread::sleep_for(ProgressFile::interval + std::chrono::milliseconds(20));
    file.update(501, 1000);
    holds({501, 1000});
    std::this_thread::sleep_for(ProgressFile::interval + std::chrono::milliseconds(20));
    file.update(509, 1000); // the same whole percent
    holds({501, 1000});
    file.update(1000, 1000);
    holds({1000, 1000});
}

// The progress is a courtesy: a path that cannot be a progress file writes
// nothing, breaks nothing and is left as it was.
TEST(PpfProgressFile, APathThatCannotTakeTheRecordIsGivenUp)
{
    ozo::testing::TempFolder dir;
    std::filesystem::create_directory(dir.path() / "folder");
    const std::string cases[] = {dir / "missing/progress", dir / "folder"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        ProgressFile file(path);
        EXPECT_FALSE(file.writing());
        file.update(0, 10);
        file.update(10, 10);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));
#ifndef _WIN32
    // A named pipe is refused at once, not waited on for a reader.
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ProgressFile onPipe(pipe);
    EXPECT_FALSE(onPipe.writing());
#endif
}

// Read while the work runs, as the program reads it: every whole record is
// a valid progress that never goes back, at least two values are seen before
// the end, and the last one says done.
TEST(PpfProgressFile, AReaderSeesTheWorkAdvance)
{
    ozo::testing::TempFolder dir;
    const std::string path = dir / "progress";
    std::mt19937_64 random(26);
    const std::string a = randomBytes(random, 2u << 20);
    const std::string b = scatter(random, a, 300, 200);
    const Patch p = parsed(createdPatch(a, b));
    SlowTarget target(a, 0, std::chrono::microseconds(1500)); // every span slowed: a run of about a second

    ProgressFile file(path);
    Hooks hooks;
    hooks.progress = [&](std::uint64_t done, std::uint64_t total) { file.update(done, total); };
    std::atomic<bool> finished{false};
    std::vector<WorkProgress> seen;
    std::thread reader([&] {
        while (!finished) {
            if (auto record = ozo::readProgressRecord(fileText(path)); record && (seen.empty() || seen.back() != *record))
                seen.push_back(*record);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const ozo::Result<> outcome = applyPatch(p, target, hooks, SpanTuning{0, 4096, ~std::uint64_t{0}});
    finished = true;
    reader.join();
    ASSERT_TRUE(outcome.ok()) << reasonOf(outcome);
    EXPECT_TRUE(sameBytes(target.bytes, b));

    ASSERT_FALSE(seen.empty());
    std::size_t beforeTheEnd = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].total, seen.front().total);
        if (i > 0) {
            EXPECT_GT(seen[i].done, seen[i - 1].done);
        }
        beforeTheEnd += seen[i].done < seen[i].total;
    }
    EXPECT_GE(beforeTheEnd, 2u);
    const std::optional<WorkProgress> last = ozo::readProgressRecord(fileText(path));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->done, last->total);
}
