#pragma once
// The progress of a tool's work, written for the program that started it
// into the file that the environment variable OZO_PROGRESS_FILE names (see
// core/WorkProgress.h for the record). The file is emptied when the tool
// opens it; each record is written over the last at offset 0, never renamed
// into place, since the program reads the file while it changes; nothing is
// flushed to the disk.
//
// The record is rewritten when the whole percent changes, and at most once
// every 50 ms, so that it costs the work next to nothing; the first record
// and the one that says the work is done are always written.
//
// The progress is a courtesy: a file that cannot be opened or written is
// given up without a word, and the work goes on as it would without it.
#include "core/WorkProgress.h"
#include "platform/os/Files.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace ozo::ppf {

class ProgressFile {
public:
    // Writes nothing.
    ProgressFile() = default;
    // Opens (creates or empties) the file at path.
    explicit ProgressFile(std::string_view path);
    // The file the environment variable names; writes nothing where it is
    // unset or empty, or where it names one of the files the work reads or
    // writes (emptying it would lose it).
    static ProgressFile fromEnvironment(std::initializer_list<std::string_view> workFiles = {});

    // Whether a file is open (and no write has failed).
    bool writing() const { return m_file.has_value(); }
    void update(std::uint64_t done, std::uint64_t total);

    static constexpr std::chrono::milliseconds interval{50};

private:
    std::optional<os::ExistingFile> m_file;
    std::optional<WorkProgress> m_written; // the last record written
    std::chrono::steady_clock::time_point m_writtenAt;
};

} // namespace ozo::ppf
