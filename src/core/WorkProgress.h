#pragma once
// How far a long piece of work has come, as the program shows it while it
// waits: the companion tools write it into a file that the environment
// variable below names, and the program reads that file a few times a
// second. Without the variable the tools write nothing of it.
//
// The file holds one record, rewritten in place: two decimal numbers of
// twenty digits each ("<done> <total>") and a line break, 42 bytes in all.
// A record of that exact form with done <= total is the work's progress;
// anything else (an empty file, a record being rewritten) tells nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ozo {

inline constexpr const char* progressFileVariable = "OZO_PROGRESS_FILE";

struct WorkProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    friend bool operator==(const WorkProgress&, const WorkProgress&) = default;
};

inline constexpr std::size_t progressRecordSize = 42;

// The record for the progress (done is capped at total).
std::string progressRecord(WorkProgress progress);

// The progress a file's text holds; nothing when it holds no whole record.
std::optional<WorkProgress> readProgressRecord(std::string_view text);

// The progress in whole percent (100 when there is nothing to do).
int progressPercent(WorkProgress progress);

} // namespace ozo
