#pragma once
// Creating a PPF 3.0 patch, byte for byte in the layout that PpfFormat.h reads.
#include "tools/ppf/Apply.h"
#include "tools/ppf/PpfFormat.h"
#include "core/PpfTools.h"
#include "tools/ppf/Target.h"

#include <optional>

namespace ozo::ppf {

struct CreateOptions {
    bool undoData = false;         // -u
    bool validation = true;        // -x turns it off
    std::uint8_t imageType = 0;    // -i 0|1
    std::string description;       // -d, at most 50 bytes used
    std::optional<std::string> fileId; // -f, the text (at most 3072 bytes used)
    // Files of at least this size are compared by two threads; the helper
    // keeps at most about helperLimit bytes of records in memory.
    std::uint64_t parallelFrom = 8u << 20;
    std::uint64_t helperLimit = 64u << 20;
};

struct CreateReport {
    bool validation = false; // off when asked, or when the file is too short for the block
    std::uint64_t records = 0;
    std::uint64_t differingBytes = 0;
};

// Compares original and modified (same size) and writes the patch to out. A
// failure carries its Status as its code.
Result<> createPatch(Target& original, Target& modified, Sink& out, const CreateOptions& options,
                     const Hooks& hooks = {}, CreateReport* report = nullptr);

// The position of the first byte in [from, n) where a and b differ, or n.
std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t n);

} // namespace ozo::ppf
