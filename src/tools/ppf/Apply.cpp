#include "tools/ppf/Apply.h"

#include "core/Text.h"

#include "tools/ppf/Parallel.h"
#include "tools/ppf/ProgressCount.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace ozo::ppf {

namespace {

// A stretch of the target read and written at once, and the records in it.
struct Span {
    std::uint64_t offset = 0;
    std::uint64_t end = 0;
    std::size_t first = 0, last = 0; // positions [first, last] in Plan::order
    bool overlap = false;            // records in it overlap one another
    bool covered = false;            // the records cover every byte of it
};

struct Plan {
    std::vector<std::uint32_t, BigAllocator<std::uint32_t>> order; // records by offset (stable)
    std::vector<Span> spans;
    std::uint64_t end = 0; // one past the last byte any record writes
};

Plan makePlan(const Patch& patch, const SpanTuning& tuning)
{
    const auto& records = patch.records;
    const std::size_t n = records.size();
    Plan plan;
    plan.order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        plan.order[i] = static_cast<std::uint32_t>(i);
    bool sorted = true;
    for (std::size_t i = 1; i < n && sorted; ++i)
        sorted = records[i].offset >= records[i - 1].offset;
    if (!sorted)
        std::stable_sort(plan.order.begin(), plan.order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return records[a].offset < records[b].offset; });

    std::size_t i = 0;
    while (i < n) {
        const Record& head = records[plan.order[i]];
        Span span{head.offset, patch.end(head), i, i, false, true};
        while (i + 1 < n) {
            const Record& next = records[plan.order[i + 1]];
            const std::uint64_t nextEnd = patch.end(next);
            const bool overlaps = next.offset < span.end; // must stay in this span
            const bool joins = next.offset - std::min(next.offset, span.end) <= tuning.joinGap
                               && std::max(span.end, nextEnd) - span.offset <= tuning.maxSpan;
            if (!overlaps && !joins)
                break;
            span.overlap = span.overlap || overlaps;
            span.covered = span.covered && next.offset <= span.end;
            span.end = std::max(span.end, nextEnd);
            ++i;
        }
        span.last = i;
        plan.end = std::max(plan.end, span.end);
        plan.spans.push_back(span);
        ++i;
    }
    return plan;
}

// Puts the records of span into buffer (which holds the span's bytes): the
// new data in record order (a later record wins where records overlap), or
// the original data in reverse record order (an earlier record wins).
void overlay(const Patch& patch, const Plan& plan, const Span& span, bool original, std::uint8_t* buffer,
             std::vector<std::uint32_t>& scratch)
{
    auto put = [&](std::uint32_t index) {
        const Record& r = patch.records[index];
        std::memcpy(buffer + (r.offset - span.offset), original ? patch.originalData(r) : patch.newData(r),
                    patch.count(r));
    };
    if (!span.overlap) {
        for (std::size_t k = span.first; k <= span.last; ++k)
            put(plan.order[k]);
        return;
    }
    scratch.assign(plan.order.begin() + static_cast<std::ptrdiff_t>(span.first),
                   plan.order.begin() + static_cast<std::ptrdiff_t>(span.last) + 1);
    std::sort(scratch.begin(), scratch.end());
    if (original)
        std::reverse(scratch.begin(), scratch.end());
    for (std::uint32_t index : scratch)
        put(index);
}

Failure readFailure(std::uint64_t offset, const Result<>& read)
{
    return failure("cannot read the file at offset " + hexNumber(offset) + ": " + read.reason(), Status::FileError);
}

Failure writeFailure(std::uint64_t offset, const Result<>& write)
{
    return failure("cannot write the file at offset " + hexNumber(offset) + ": " + write.reason(), Status::FileError);
}

// The spans [first, second) and [second, end) of a plan: the halves that two
// threads share (second == end: one thread does all).
struct Halves {
    std::size_t second = 0;
};

// The bytes of every span: what judging reads and what writing writes.
std::uint64_t spanBytes(const Plan& plan)
{
    std::uint64_t total = 0;
    for (const Span& span : plan.spans)
        total += span.end - span.offset;
    return total;
}

Halves halves(const Plan& plan, const SpanTuning& tuning)
{
    const std::uint64_t total = spanBytes(plan);
    Halves h{plan.spans.size()};
    if (total < tuning.parallelFrom || plan.spans.size() < 2)
        return h;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < plan.spans.size(); ++i) {
        sum += plan.spans[i].end - plan.spans[i].offset;
        if (sum * 2 >= total) {
            h.second = std::min(i + 1, plan.spans.size() - 1);
            break;
        }
    }
    return h;
}

struct WriteResult {
    Result<> outcome;
    std::size_t failedAt = 0; // the span that failed; spans before it are written
};

// Writes the new data (original == false) or the original data of the
// records of spans [from, to), counting their bytes in count (may be null).
// A span that its records cover wholly is written without reading it first.
WriteResult writeSpans(const Patch& patch, const Plan& plan, std::size_t from, std::size_t to, Target& target,
                       bool original, ProgressCount* count)
{
    Bytes buffer;
    std::vector<std::uint32_t> scratch;
    for (std::size_t s = from; s < to; ++s) {
        const Span& span = plan.spans[s];
        const std::size_t length = static_cast<std::size_t>(span.end - span.offset);
        if (span.first == span.last) {
            const Record& r = patch.records[plan.order[span.first]];
            const std::uint8_t* data = original ? patch.originalData(r) : patch.newData(r);
            if (Result<> written = target.write(r.offset, data, length); !written)
                return {writeFailure(r.offset, written), s};
        } else {
            if (buffer.size() < length)
                buffer.resize(length);
            if (!span.covered) {
                if (Result<> read = target.read(span.offset, buffer.data(), length); !read)
                    return {readFailure(span.offset, read), s};
            }
            overlay(patch, plan, span, original, buffer.data(), scratch);
            if (Result<> written = target.write(span.offset, buffer.data(), length); !written)
                return {writeFailure(span.offset, written), s};
        }
        if (count)
            count->add(length);
    }
    return {Result<>(), to};
}

// Writes every span, in two halves at once where the plan is large. On a
// failure, written holds for each half the spans that were written or may be
// written in part (the target's bytesWritten() tells whether any byte was).
Result<> writeAll(const Patch& patch, const Plan& plan, Target& target, bool original, ProgressCount& count,
                  const SpanTuning& tuning, std::vector<std::pair<std::size_t, std::size_t>>& written)
{
    const Halves h = halves(plan, tuning);
    WriteResult first, second{Result<>(), plan.spans.size()};
    if (h.second == plan.spans.size()) {
        first = writeSpans(patch, plan, 0, plan.spans.size(), target, original, &count);
    } else {
        runBoth([&] { first = writeSpans(patch, plan, 0, h.second, target, original, &count); },
                [&] { second = writeSpans(patch, plan, h.second, plan.spans.size(), target, original, &count); });
    }
    written.clear();
    const std::size_t firstEnd = std::min(h.second, plan.spans.size());
    // Spans that were written or may be written in part.
    written.emplace_back(0, first.outcome.ok() ? firstEnd : std::min(first.failedAt + 1, firstEnd));
    if (h.second < plan.spans.size())
        written.emplace_back(h.second, second.outcome.ok() ? plan.spans.size() : second.failedAt + 1);
    if (!first.outcome.ok())
        return first.outcome;
    if (!second.outcome.ok())
        return second.outcome;
    count.finish();
    return {};
}

// What the file holds at the records. Records are judged in clusters (the
// records whose bytes overlap one another; most clusters are one record), in
// the patch's order: a cluster holds a run up to its k-th record when its
// bytes are what applying its first k records to the original data leaves.
// k is the cluster's size when it holds the patch's data; 0 when it holds
// the original data (known from the undo data only). A write cut short
// (a full disk, a kill) leaves a cluster torn: each byte holds either the
// patch's data or the original data; it counts as partly applied, which undo
// takes back and apply finishes. Only a byte that holds neither (known
// where the patch carries undo data) is a file the patch is not applied to.
struct Holding {
    bool allApplied = true;            // every cluster holds the patch's data
    bool noneApplied = true;           // every cluster holds the original data (undo data only)
    bool someHeld = false;             // some cluster holds the patch's data, wholly or in part
    std::optional<std::uint64_t> neither; // undo data only: where a byte first holds neither
};

// Records in the order of the patch.
void sortByPatchOrder(std::vector<std::uint32_t>& records) { std::sort(records.begin(), records.end()); }

// The first byte of [0, n) where a differs from b and from c (c may be
// null); n when there is none.
std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i] && (!c || a[i] != c[i]))
            return i;
    return n;
}

// Whether a cluster's records write what the original data holds already
// (known from the undo data only): holding their data tells nothing.
bool sameData(const Patch& patch, const std::vector<std::uint32_t>& cluster)
{
    if (!patch.undoData)
        return false;
    for (std::uint32_t index : cluster) {
        const Record& r = patch.records[index];
        if (std::memcmp(patch.newData(r), patch.originalData(r), patch.count(r)) != 0)
            return false;
    }
    return true;
}

// One cluster to judge: its records, in the patch's order, and what the
// file holds under them.
struct Cluster {
    const std::vector<std::uint32_t>& records;
    std::uint64_t offset;         // of its first byte in the file
    const std::uint8_t* current;  // the file's bytes [offset, offset + length)
    std::size_t length;
};

// Room for the data around a cluster of overlapping records, kept from one
// cluster to the next.
struct ClusterScratch {
    Bytes after;  // the bytes with every record put in
    Bytes before; // the bytes before any record (from the undo data)
};

// What a cluster holds.
struct ClusterHeld {
    bool known = true;      // a run in the patch's order: its first k records put in over the original data
    std::size_t k = 0;
    bool torn = false;      // every byte holds the patch's data or the original data, in no one run
    std::optional<std::size_t> strange; // a byte of the cluster that holds neither
};

// Where a cluster's bytes, known in no one run, each hold the patch's data
// or the original data (torn), or where one first holds neither.
void judgeBytes(ClusterHeld& held, const Cluster& cluster, const std::uint8_t* after, const std::uint8_t* before)
{
    const std::size_t at = firstDifference(cluster.current, after, before, cluster.length);
    if (at < cluster.length)
        held.strange = at;
    else
        held.torn = true;
}

// A cluster of one record.
ClusterHeld judgeOneRecord(const Patch& patch, const Cluster& cluster)
{
    ClusterHeld held;
    const Record& r = patch.records[cluster.records[0]];
    if (std::memcmp(cluster.current, patch.newData(r), cluster.length) == 0) {
        held.k = 1;
    } else if (!patch.undoData || std::memcmp(cluster.current, patch.originalData(r), cluster.length) != 0) {
        held.known = false;
        if (patch.undoData)
            judgeBytes(held, cluster, patch.newData(r), patch.originalData(r));
    }
    return held;
}

// The first k for which putting the cluster's first k records, in the
// patch's order, over the original data (in before, which this changes)
// leaves what the file holds: the bytes that differ are counted as each
// record is put in.
std::optional<std::size_t> runHeld(const Patch& patch, const Cluster& cluster, Bytes& before)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i < cluster.length; ++i)
        differing += before[i] != cluster.current[i];
    if (differing == 0)
        return 0;
    for (std::size_t j = 0; j < cluster.records.size(); ++j) {
        const Record& r = patch.records[cluster.records[j]];
        const std::size_t from = static_cast<std::size_t>(r.offset - cluster.offset);
        const std::uint8_t* data = patch.newData(r);
        for (std::size_t i = 0; i < patch.count(r); ++i) {
            std::uint8_t& byte = before[from + i];
            differing -= byte != cluster.current[from + i];
            byte = data[i];
            differing += byte != cluster.current[from + i];
        }
        if (differing == 0)
            return j + 1;
    }
    return std::nullopt;
}

// A cluster of records that overlap one another. They cover it wholly: the
// data after them, and (from the undo data, the first record's winning) the
// data before them.
ClusterHeld judgeOverlapping(const Patch& patch, const Cluster& cluster, ClusterScratch& scratch)
{
    ClusterHeld held;
    if (scratch.after.size() < cluster.length)
        scratch.after.resize(cluster.length);
    if (scratch.before.size() < cluster.length)
        scratch.before.resize(cluster.length);
    for (std::uint32_t index : cluster.records) {
        const Record& r = patch.records[index];
        std::memcpy(scratch.after.data() + (r.offset - cluster.offset), patch.newData(r), patch.count(r));
    }
    if (std::memcmp(scratch.after.data(), cluster.current, cluster.length) == 0) {
        held.k = cluster.records.size();
        return held;
    }
    held.known = false;
    if (!patch.undoData)
        return held;
    for (auto it = cluster.records.rbegin(); it != cluster.records.rend(); ++it) {
        const Record& r = patch.records[*it];
        std::memcpy(scratch.before.data() + (r.offset - cluster.offset), patch.originalData(r), patch.count(r));
    }
    judgeBytes(held, cluster, scratch.after.data(), scratch.before.data());
    if (const std::optional<std::size_t> k = runHeld(patch, cluster, scratch.before)) {
        held.known = true;
        held.k = *k;
    }
    return held;
}

// Adds what one cluster holds to what the file holds.
void addToHolding(Holding& holding, const Patch& patch, const Cluster& cluster, ClusterHeld held)
{
    if (held.known) {
        held.strange.reset();
        held.torn = false;
    }
    holding.someHeld = holding.someHeld || held.torn || (held.known && held.k > 0 && !sameData(patch, cluster.records));
    holding.allApplied = holding.allApplied && held.known && held.k == cluster.records.size();
    holding.noneApplied = holding.noneApplied && patch.undoData && held.known && held.k == 0;
    if (held.strange && !holding.neither)
        holding.neither = cluster.offset + *held.strange;
}

// Judges one cluster into what the file holds.
void judgeCluster(const Patch& patch, const Cluster& cluster, ClusterScratch& scratch, Holding& holding)
{
    const ClusterHeld held =
        cluster.records.size() == 1 ? judgeOneRecord(patch, cluster) : judgeOverlapping(patch, cluster, scratch);
    addToHolding(holding, patch, cluster, held);
}

// Judges the clusters in the spans [from, to) (a cluster never crosses a
// span: overlapping records share one), counting their bytes in count.
Result<> judgeSpans(const Patch& patch, const Plan& plan, std::size_t from, std::size_t to, Target& target,
                    Holding& holding, ProgressCount& count)
{
    Bytes current;
    ClusterScratch scratch;
    std::vector<std::uint32_t> cluster;
    for (std::size_t s = from; s < to; ++s) {
        const Span& span = plan.spans[s];
        const std::size_t length = static_cast<std::size_t>(span.end - span.offset);
        if (current.size() < length)
            current.resize(length);
        if (Result<> read = target.read(span.offset, current.data(), length); !read)
            return readFailure(span.offset, read);
        std::size_t k = span.first;
        while (k <= span.last) {
            const Record& head = patch.records[plan.order[k]];
            std::uint64_t end = patch.end(head);
            cluster.assign(1, plan.order[k]);
            while (++k <= span.last && patch.records[plan.order[k]].offset < end) {
                end = std::max(end, patch.end(patch.records[plan.order[k]]));
                cluster.push_back(plan.order[k]);
            }
            if (cluster.size() > 1)
                sortByPatchOrder(cluster);
            judgeCluster(patch,
                         Cluster{cluster, head.offset, current.data() + (head.offset - span.offset),
                                 static_cast<std::size_t>(end - head.offset)},
                         scratch, holding);
        }
        count.add(length);
    }
    return {};
}

// Judges every cluster, in two halves at once where the plan is large; the
// first half's findings come first.
Result<Holding> judge(const Patch& patch, const Plan& plan, const SpanTuning& tuning, Target& target,
                      ProgressCount& count)
{
    Holding whole;
    const Halves h = halves(plan, tuning);
    if (h.second == plan.spans.size()) {
        if (Result<> judged = judgeSpans(patch, plan, 0, plan.spans.size(), target, whole, count); !judged)
            return judged.failure();
        return whole;
    }
    // Each half judges into a Holding of its own.
    Holding second;
    Result<> firstJudged, secondJudged;
    runBoth([&] { firstJudged = judgeSpans(patch, plan, 0, h.second, target, whole, count); },
            [&] { secondJudged = judgeSpans(patch, plan, h.second, plan.spans.size(), target, second, count); });
    if (!firstJudged)
        return firstJudged.failure();
    if (!secondJudged)
        return secondJudged.failure();
    whole.allApplied = whole.allApplied && second.allApplied;
    whole.noneApplied = whole.noneApplied && second.noneApplied;
    whole.someHeld = whole.someHeld || second.someHeld;
    if (!whole.neither)
        whole.neither = second.neither;
    return whole;
}

Result<> ask(const Hooks& hooks, const std::string& concern, const char* what)
{
    if (!hooks.confirm)
        return failure(concern + "; " + what + " refused (no terminal to ask)", Status::Mismatch);
    if (!hooks.confirm(concern))
        return failure(concern + "; " + what + " cancelled", Status::Declined);
    return {};
}

Result<> checkEnd(const Plan& plan, const Target& target)
{
    if (plan.end > target.size())
        return failure("the patch writes up to offset " + hexNumber(plan.end - 1) + ", past the end of the file ("
                           + std::to_string(target.size()) + " bytes)",
                       Status::Mismatch);
    return {};
}

// Compares the target's validation block (1024 bytes at offset) byte by
// byte with the original bytes and the patched ones: empty when each byte
// is one of the two, else what differs.
Result<std::string> compareBlock(Target& target, std::uint64_t offset, const std::uint8_t* original,
                                 const std::uint8_t* patched)
{
    if (target.size() < offset + kBlockSize)
        return "the file is too short to hold the validation block (1024 bytes at " + hexNumber(offset) + ")";
    std::uint8_t block[kBlockSize];
    if (Result<> read = target.read(offset, block, kBlockSize); !read)
        return failure("cannot read the file's validation block: " + read.reason(), Status::FileError);
    if (firstDifference(block, original, patched, kBlockSize) < kBlockSize)
        return "the file's validation block (1024 bytes at " + hexNumber(offset) + ") differs from the patch's";
    return std::string();
}

// What the patch's validation block says of a file (PPF 2.0, 3.0 with
// validation) and, for 2.0, its size: empty when they fit, else the
// concern. The block holds the original bytes; where records fall inside
// it, each of its bytes may also hold what the records put there, so that
// the block fits the file before, after and part-way through the records'
// data being put in, also where a write was cut short inside the block.
Result<std::string> validationConcern(const Patch& patch, Target& target)
{
    std::string concern;
    if (patch.version == Version::Ppf2 && target.size() != patch.originalSize)
        concern = "the file is " + std::to_string(target.size()) + " bytes long, the patch was made for a file of "
                  + std::to_string(patch.originalSize) + " bytes";
    if (!patch.validation)
        return concern;
    // The records in the patch's order: a later one wins where they overlap,
    // as when they are written.
    std::uint8_t patched[kBlockSize];
    std::memcpy(patched, patch.block(), kBlockSize);
    const std::uint64_t blockStart = patch.blockOffset;
    const std::uint64_t blockEnd = blockStart + kBlockSize;
    for (const Record& r : patch.records) {
        const std::uint64_t from = std::max(r.offset, blockStart);
        const std::uint64_t to = std::min(patch.end(r), blockEnd);
        if (from < to)
            std::memcpy(patched + (from - blockStart), patch.newData(r) + (from - r.offset),
                        static_cast<std::size_t>(to - from));
    }
    Result<std::string> block = compareBlock(target, blockStart, patch.block(), patched);
    if (!block)
        return block.failure();
    if (!block->empty())
        concern += (concern.empty() ? "" : ", and ") + *block;
    return concern;
}

enum class Run { Write, CheckOnly };

Result<> apply(const Patch& patch, Target& target, const Hooks& hooks, const SpanTuning& tuning, Run run)
{
    const Plan plan = makePlan(patch, tuning);
    if (Result<> end = checkEnd(plan, target); !end)
        return end;

    // The work is reading every span to judge it, then writing it; a check
    // tells no progress.
    ProgressCount count(run == Run::Write ? &hooks.progress : nullptr, 2 * spanBytes(plan));
    count.start();
    Result<Holding> holding = judge(patch, plan, tuning, target, count);
    if (!holding)
        return holding.failure();
    if (holding->allApplied)
        return failure("the patch is already applied (the file holds its data at every record); nothing was written",
                       Status::AlreadyDone);

    Result<std::string> concern = validationConcern(patch, target);
    if (!concern)
        return concern.failure();
    if (!concern->empty()) {
        if (Result<> answer = ask(hooks, *concern, "patching"); !answer)
            return answer;
    }
    if (run == Run::CheckOnly) {
        if (holding->someHeld)
            return failure("the patch is partly applied (the file holds part of its data, as a run that was cut "
                           "short leaves it): apply the patch to finish"
                               + (patch.undoData ? std::string(", or undo it to go back") : std::string()),
                           Status::PartlyApplied);
        return {};
    }

    // Every record is written, those that hold their data already too: a
    // partly applied patch is finished.
    std::vector<std::pair<std::size_t, std::size_t>> written;
    Result<> outcome = writeAll(patch, plan, target, false, count, tuning, written);
    if (!outcome)
        return failure(outcome.reason()
                           + (target.bytesWritten() == 0
                                  ? std::string(" (nothing was changed)")
                                  : " (the file is partly patched: apply the patch again to finish"
                                        + (patch.undoData ? std::string(", or undo it to go back)") : std::string(")"))),
                       target.bytesWritten() == 0 ? Status::FileError : Status::PartlyWritten);
    return outcome;
}

} // namespace

Result<> applyPatch(const Patch& patch, Target& target, const Hooks& hooks, const SpanTuning& tuning)
{
    return apply(patch, target, hooks, tuning, Run::Write);
}

Result<> checkPatch(const Patch& patch, Target& target, const Hooks& hooks, const SpanTuning& tuning)
{
    return apply(patch, target, hooks, tuning, Run::CheckOnly);
}

Result<> undoPatch(const Patch& patch, Target& target, const Hooks& hooks, const SpanTuning& tuning)
{
    if (patch.version != Version::Ppf3)
        return failure("only PPF 3.0 patches can be undone (this is a " + versionName(patch.version) + " patch)",
                       Status::BadPatch);
    if (!patch.undoData)
        return failure("the patch holds no undo data", Status::BadPatch);

    const Plan plan = makePlan(patch, tuning);
    if (Result<> end = checkEnd(plan, target); !end)
        return end;

    // Every record must hold its new data (applied) or its undo data (not
    // applied, or undone already). The work is judging, then writing.
    ProgressCount count(&hooks.progress, 2 * spanBytes(plan));
    count.start();
    Result<Holding> holding = judge(patch, plan, tuning, target, count);
    if (!holding)
        return holding.failure();
    if (holding->neither)
        return failure("the file holds neither the patch's data nor the original data at offset "
                           + hexNumber(*holding->neither) + ": the patch is not applied to it",
                       Status::NotApplied);
    if (holding->noneApplied)
        return failure("the patch is already undone (the file holds the original data at every record); nothing "
                       "was written",
                       Status::AlreadyDone);

    // The block holds original bytes: compare it as the file holds it.
    if (patch.validation) {
        Result<std::string> concern = validationConcern(patch, target);
        if (!concern)
            return concern.failure();
        if (!concern->empty()) {
            if (Result<> answer = ask(hooks, *concern, "undo"); !answer)
                return answer;
        }
    }

    std::vector<std::pair<std::size_t, std::size_t>> written;
    Result<> outcome = writeAll(patch, plan, target, true, count, tuning, written);
    if (!outcome && target.bytesWritten() == 0)
        return failure(outcome.reason() + " (nothing was changed)", Status::FileError);
    if (!outcome) {
        // A file that held the whole patch is put back where undo wrote (a
        // partly applied one is left partly undone: undo again finishes).
        bool back = holding->allApplied;
        for (const auto& [from, to] : written) {
            if (back)
                back = writeSpans(patch, plan, from, to, target, false, nullptr).outcome.ok();
        }
        if (back)
            return failure(outcome.reason() + " (the file was put back as it was)", Status::FileError);
        return failure(outcome.reason()
                           + " (the file is partly undone: undo again to finish, or apply the patch again to go back)",
                       Status::PartlyWritten);
    }
    return outcome;
}

} // namespace ozo::ppf
