#pragma once
// Applying and undoing a patch that readPatch accepted. Every check runs
// before the first write: a patch that does not fit the target changes
// nothing.
//
// Both finish what an interrupted run left (a kill, a power loss, a failed
// write, cut at any byte): each record counts as applied where the target
// holds its new data, as not applied where it holds its undo data, and as
// partly applied where each of its bytes holds one or the other (a write
// torn inside it), judged in the patch's order where records overlap. The
// validation block is compared byte by byte the same way: each byte must
// hold the original byte or the one the records put there. Apply writes
// every record (also one that holds neither); undo refuses a target where a
// byte of a record holds neither (Status::NotApplied). Where there is nothing
// to do (every record applied, or for undo every record holding its undo
// data) they write nothing and end with Status::AlreadyDone. A check of a
// target that holds part of the patch ends with Status::PartlyApplied.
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
// program's name. A write that fails before any byte reached the target ends
// with Status::FileError; once bytes were written, with
// Status::PartlyWritten (the target may be partly patched or undone), unless
// undo could put back a target that held the whole patch (Status::FileError).
// The caller flushes the target before it reports success.
Result<> applyPatch(const Patch& patch, Target& target, const Hooks& hooks = {}, const SpanTuning& tuning = {});
// Every check of applyPatch, with the same outcome, but nothing is written
// (the target may be open for reading only).
Result<> checkPatch(const Patch& patch, Target& target, const Hooks& hooks = {}, const SpanTuning& tuning = {});
Result<> undoPatch(const Patch& patch, Target& target, const Hooks& hooks = {}, const SpanTuning& tuning = {});

} // namespace ozo::ppf
