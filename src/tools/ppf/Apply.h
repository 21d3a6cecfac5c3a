#pragma once
// Applying and undoing a patch that readPatch accepted. Every check runs
// before the first write: a patch that does not fit the target changes
// nothing.
//
// Both finish what an interrupted run left (a kill, a power loss, a failed
// write): each record counts as applied where the target holds its new data
// and as not applied where it holds its undo data, judged in the patch's
// order where records overlap, and the validation block is compared as the
// records that count as applied left it. Apply writes every record (also one
// that holds neither); undo refuses a target where a record holds neither
// (Status::NotApplied). Where there is nothing to do (every record applied,
// or for undo every record holding its undo data) they write nothing and end
// with Status::AlreadyDone.
#include "tools/ppf/PpfFormat.h"
#include "core/PpfTools.h"
#include "tools/ppf/Target.h"

#include <functional>

namespace ozo::ppf {

struct Hooks {
    // Asked when a validation block or a 2.0 size does not match; the text
    // says what does not match. Unset: the patch is refused.
    std::function<bool(const std::string& concern)> confirm;
    // Called as the work advances (done of total).
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// How records are grouped into reads and writes of the target. Records with
// less than joinGap bytes between them are read and written as one stretch
// (the bytes between them are written back as they were read), up to
// maxSpan bytes: a scattered patch then costs a few large system calls
// instead of one or two per record.
// Where the spans hold at least parallelFrom bytes, two threads share them,
// each reading and writing its own half.
struct SpanTuning {
    std::uint64_t joinGap = 16 * 1024;
    std::uint64_t maxSpan = 256 * 1024;
    std::uint64_t parallelFrom = 8u << 20;
};

// A failure carries its Status as its code and one line without the
// program's name. A write that fails once writing has begun ends with
// Status::PartlyWritten (the target may be partly patched or undone), unless
// undo could put back a target that held the whole patch (Status::FileError).
Result<> applyPatch(const Patch& patch, Target& target, const Hooks& hooks = {}, const SpanTuning& tuning = {});
// Every check of applyPatch, with the same outcome, but nothing is written
// (the target may be open for reading only).
Result<> checkPatch(const Patch& patch, Target& target, const Hooks& hooks = {}, const SpanTuning& tuning = {});
Result<> undoPatch(const Patch& patch, Target& target, const Hooks& hooks = {}, const SpanTuning& tuning = {});

} // namespace ozo::ppf
