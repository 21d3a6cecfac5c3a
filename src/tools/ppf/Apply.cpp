#include "tools/ppf/Apply.h"

#include "tools/ppf/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>

namespace ozo::ppf {

namespace {

std::string hex(std::uint64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
    return text;
}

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
    return failure("cannot read the file at offset " + hex(offset) + ": " + read.reason(), Status::FileError);
}

Failure writeFailure(std::uint64_t offset, const Result<>& write)
{
    return failure("cannot write the file at offset " + hex(offset) + ": " + write.reason(), Status::FileError);
}

// The spans [first, second) and [second, end) of a plan: the halves that two
// threads share (second == end: one thread does all).
struct Halves {
    std::size_t second = 0;
};

Halves halves(const Plan& plan, const SpanTuning& tuning)
{
    std::uint64_t total = 0;
    for (const Span& span : plan.spans)
        total += span.end - span.offset;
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
// records of spans [from, to). A span that its records cover wholly is
// written without reading it first.
WriteResult writeSpans(const Patch& patch, const Plan& plan, std::size_t from, std::size_t to, Target& target,
                       bool original, std::atomic<std::uint64_t>& recordsDone, const Hooks* hooks)
{
    Bytes buffer;
    std::vector<std::uint32_t> scratch;
    const std::uint64_t total = patch.records.size();
    std::uint64_t reported = 0;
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
        const std::uint64_t done = recordsDone += span.last + 1 - span.first;
        if (hooks && hooks->progress && done - reported >= 4096) {
            reported = done;
            hooks->progress(done, total);
        }
    }
    return {Result<>(), to};
}

// Writes every span, in two halves at once where the plan is large. On a
// failure, failed holds for each half the span that failed (spans before it
// in that half are written).
Result<> writeAll(const Patch& patch, const Plan& plan, Target& target, bool original, const Hooks& hooks,
                  const SpanTuning& tuning, std::vector<std::pair<std::size_t, std::size_t>>& written)
{
    const Halves h = halves(plan, tuning);
    std::atomic<std::uint64_t> recordsDone{0};
    WriteResult first, second{Result<>(), plan.spans.size()};
    if (h.second == plan.spans.size()) {
        first = writeSpans(patch, plan, 0, plan.spans.size(), target, original, recordsDone, &hooks);
    } else {
        runBoth([&] { first = writeSpans(patch, plan, 0, h.second, target, original, recordsDone, &hooks); },
                [&] {
                    second = writeSpans(patch, plan, h.second, plan.spans.size(), target, original, recordsDone,
                                        nullptr);
                });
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
    if (hooks.progress)
        hooks.progress(patch.records.size(), patch.records.size());
    return {};
}

// Where the spans [from, to) first fail to hold the records' new data (as a
// target that the patch was applied to holds it); nothing when they hold it
// all.
Result<std::optional<std::uint64_t>> missingNewData(const Patch& patch, const Plan& plan, std::size_t from,
                                                    std::size_t to, Target& target)
{
    Bytes current, expected;
    std::vector<std::uint32_t> scratch;
    for (std::size_t s = from; s < to; ++s) {
        const Span& span = plan.spans[s];
        const std::size_t length = static_cast<std::size_t>(span.end - span.offset);
        if (current.size() < length)
            current.resize(length);
        if (span.overlap && expected.size() < length)
            expected.resize(length);
        if (Result<> read = target.read(span.offset, current.data(), length); !read)
            return readFailure(span.offset, read);
        if (!span.overlap) {
            // Each record's new data must be there.
            for (std::size_t k = span.first; k <= span.last; ++k) {
                const Record& r = patch.records[plan.order[k]];
                const std::uint8_t* held = current.data() + (r.offset - span.offset);
                const std::uint8_t* data = patch.newData(r);
                const std::size_t count = patch.count(r);
                if (std::memcmp(held, data, count) != 0) {
                    std::size_t i = 0;
                    while (held[i] == data[i])
                        ++i;
                    return std::optional<std::uint64_t>(r.offset + i);
                }
            }
            continue;
        }
        // Overlapping records: applying them to the span must leave it as it is.
        std::memcpy(expected.data(), current.data(), length);
        overlay(patch, plan, span, false, expected.data(), scratch);
        if (std::memcmp(expected.data(), current.data(), length) != 0) {
            std::size_t k = 0;
            while (expected[k] == current[k])
                ++k;
            return std::optional<std::uint64_t>(span.offset + k);
        }
    }
    return std::optional<std::uint64_t>();
}

// The same for every span, in two halves at once where the plan is large; the
// first half's finding comes first.
Result<std::optional<std::uint64_t>> missingNewData(const Patch& patch, const Plan& plan, const SpanTuning& tuning,
                                                    Target& target)
{
    const Halves h = halves(plan, tuning);
    if (h.second == plan.spans.size())
        return missingNewData(patch, plan, 0, plan.spans.size(), target);
    Result<std::optional<std::uint64_t>> first = std::optional<std::uint64_t>();
    Result<std::optional<std::uint64_t>> second = std::optional<std::uint64_t>();
    runBoth([&] { first = missingNewData(patch, plan, 0, h.second, target); },
            [&] { second = missingNewData(patch, plan, h.second, plan.spans.size(), target); });
    if (!first || *first)
        return first;
    return second;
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
        return failure("the patch writes up to offset " + hex(plan.end - 1) + ", past the end of the file ("
                           + std::to_string(target.size()) + " bytes)",
                       Status::Mismatch);
    return {};
}

// Compares the target's validation block with expected (1024 bytes): empty
// when they agree, else what differs.
Result<std::string> compareBlock(Target& target, std::uint64_t offset, const std::uint8_t* expected)
{
    if (target.size() < offset + kBlockSize)
        return "the file is too short to hold the validation block (1024 bytes at " + hex(offset) + ")";
    std::uint8_t block[kBlockSize];
    if (Result<> read = target.read(offset, block, kBlockSize); !read)
        return failure("cannot read the file's validation block: " + read.reason(), Status::FileError);
    if (std::memcmp(block, expected, kBlockSize) != 0)
        return "the file's validation block (1024 bytes at " + hex(offset) + ") differs from the patch's";
    return std::string();
}

} // namespace

Result<> applyPatch(const Patch& patch, Target& target, const Hooks& hooks, const SpanTuning& tuning)
{
    const Plan plan = makePlan(patch, tuning);
    if (Result<> end = checkEnd(plan, target); !end)
        return end;

    std::string concern;
    if (patch.version == Version::Ppf2 && target.size() != patch.originalSize)
        concern = "the file is " + std::to_string(target.size()) + " bytes long, the patch was made for a file of "
                  + std::to_string(patch.originalSize) + " bytes";
    if (patch.validation) {
        Result<std::string> block = compareBlock(target, patch.blockOffset, patch.block());
        if (!block)
            return block.failure();
        if (!block->empty())
            concern += (concern.empty() ? "" : ", and ") + *block;
    }
    if (!concern.empty()) {
        if (Result<> answer = ask(hooks, concern, "patching"); !answer)
            return answer;
    }

    std::vector<std::pair<std::size_t, std::size_t>> written;
    Result<> outcome = writeAll(patch, plan, target, false, hooks, tuning, written);
    if (!outcome) {
        bool touched = false;
        for (const auto& [from, to] : written)
            touched = touched || to > from;
        if (touched)
            return failure(outcome.reason() + " (the file is partly patched)", outcome.code());
    }
    return outcome;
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

    // The target must hold the patch's new data at every record.
    Result<std::optional<std::uint64_t>> missing = missingNewData(patch, plan, tuning, target);
    if (!missing)
        return missing.failure();
    if (*missing)
        return failure("the file does not hold the patch's data at offset " + hex(**missing)
                           + ": the patch is not applied to it",
                       Status::NotApplied);

    // The block holds original bytes: compare it as the patched file holds it.
    if (patch.validation) {
        std::uint8_t expected[kBlockSize];
        std::memcpy(expected, patch.block(), kBlockSize);
        const std::uint64_t blockStart = patch.blockOffset;
        const std::uint64_t blockEnd = blockStart + kBlockSize;
        for (const Record& r : patch.records) {
            const std::uint64_t from = std::max(r.offset, blockStart);
            const std::uint64_t to = std::min(patch.end(r), blockEnd);
            if (from < to)
                std::memcpy(expected + (from - blockStart), patch.newData(r) + (from - r.offset),
                            static_cast<std::size_t>(to - from));
        }
        Result<std::string> concern = compareBlock(target, blockStart, expected);
        if (!concern)
            return concern.failure();
        if (!concern->empty()) {
            if (Result<> answer = ask(hooks, *concern, "undo"); !answer)
                return answer;
        }
    }

    std::vector<std::pair<std::size_t, std::size_t>> written;
    Result<> outcome = writeAll(patch, plan, target, true, hooks, tuning, written);
    if (!outcome) {
        // The file held the new data before: put it back where undo wrote.
        bool back = true;
        std::atomic<std::uint64_t> ignored{0};
        for (const auto& [from, to] : written)
            back = writeSpans(patch, plan, from, to, target, false, ignored, nullptr).outcome.ok() && back;
        const char* state = back ? " (the file was put back as it was)" : " (the file is partly undone)";
        return failure(outcome.reason() + state, outcome.code());
    }
    return outcome;
}

} // namespace ozo::ppf
