#pragma once
// What the fault library (IoFaults.cpp, loaded into a program with LD_PRELOAD)
// and the tests that use it agree on: the environment variables that steer
// it, the names of its faults, and the lines of its call log.
//
// The library numbers only the calls that touch the test's files: calls
// given a path in the folder OZO_FAULTS_FOLDER names (the folder itself
// included), and calls on the descriptors opened on such paths. A program
// that runs the same way makes the same numbered calls, so that a counting
// run plans the faults of the runs after it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::testing::faults {

// The folder whose files are watched. Without it the library does nothing.
inline constexpr const char* kFolderVariable = "OZO_FAULTS_FOLDER";
// A file to which every numbered call is appended as a line of the log.
inline constexpr const char* kLogVariable = "OZO_FAULTS_LOG";
// The number (from 1) of the call to fault, and how (kCallKind...).
inline constexpr const char* kCallVariable = "OZO_FAULTS_CALL";
inline constexpr const char* kKindVariable = "OZO_FAULTS_KIND";
// A file offset (decimal, or hexadecimal with 0x) at which every write is
// cut: the bytes before it are written, then the write fails with ENOSPC (a
// full disk) or the process is killed (kCutKind...).
inline constexpr const char* kCutOffsetVariable = "OZO_FAULTS_CUT_OFFSET";
inline constexpr const char* kCutKindVariable = "OZO_FAULTS_CUT_KIND";
// The process is killed once this many bytes have been written to the
// watched files, counted over every thread: the write that reaches the count
// puts its bytes up to it, then the process ends.
inline constexpr const char* kKillAfterBytesVariable = "OZO_FAULTS_KILL_AFTER_BYTES";

// A pause in milliseconds before every write to the watched files (not a
// fault: the write then goes as planned), so that a test sees long work
// going on small files. Nothing is numbered or logged for it.
inline constexpr const char* kSlowWriteVariable = "OZO_FAULTS_SLOW_WRITE_MS";

// "1": fsync and fdatasync of the watched files are numbered and may be
// faulted, but one that succeeds does not reach the disk: a test that
// checks what the files hold, not whether they survive a power cut, runs
// many times faster on a real disk.
inline constexpr const char* kSkipFlushVariable = "OZO_FAULTS_SKIP_FLUSH";

// The faults of the numbered call.
//   eio, enospc  the call fails with that error and does nothing (close
//                closes the descriptor, as the system does, and then fails)
//   half         a write puts half of its bytes and returns short; the next
//                write fails with ENOSPC
//   page         a write puts its bytes up to the next 4 KiB boundary of the
//                file (half of them when it does not reach one) and returns
//                short; the next write fails with ENOSPC
//   kill         the process is killed before the call
//   kill-page    a write puts its bytes up to the next 4 KiB boundary (as
//                page), then the process is killed; other calls: as kill
// half and page leave calls other than writes alone, and fail a write of one
// byte with ENOSPC.
//
// A program whose threads share the work makes the same calls run after run,
// but not always in the same order: there a number may name another call of
// the same run than it named in the counting run.
inline constexpr std::string_view kKindEio = "eio";
inline constexpr std::string_view kKindEnospc = "enospc";
inline constexpr std::string_view kKindHalf = "half";
inline constexpr std::string_view kKindPage = "page";
inline constexpr std::string_view kKindKill = "kill";
inline constexpr std::string_view kKindKillPage = "kill-page";
// The faults at the cut offset: ENOSPC, or the process killed.
inline constexpr std::string_view kCutEnospc = "enospc";
inline constexpr std::string_view kCutKill = "kill";

inline constexpr std::uint64_t kPage = 4096;

// One numbered call: a line "number<TAB>function<TAB>path<TAB>offset<TAB>count"
// and for a rename "<TAB>new path". The function is the name the program
// called (pwrite64, openat, ...); the offset is where a read or write of a
// descriptor begins (-1 where it has none) and the count its bytes (-1 where
// it has none).
struct LoggedCall {
    long number = 0;
    std::string function;
    std::string path;
    std::int64_t offset = -1;
    std::int64_t count = -1;
    std::string secondPath;

    bool isWrite() const
    {
        return function == "write" || function == "pwrite" || function == "pwrite64"
               || function == "copy_file_range" || function == "sendfile" || function == "sendfile64";
    }
    bool isSync() const { return function == "fsync" || function == "fdatasync"; }
    bool isOpen() const { return function.starts_with("open") || function.starts_with("__open"); }
    bool isRename() const { return function.starts_with("rename"); }
};

// The lines of a log, in the order of their numbers (threads may have
// written them out of order).
inline std::vector<LoggedCall> parseCallLog(std::string_view text)
{
    std::vector<LoggedCall> calls;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        std::vector<std::string> fields;
        for (;;) {
            const std::size_t tab = line.find('\t');
            fields.emplace_back(line.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        if (fields.size() < 5)
            continue; // a line cut short by a kill
        LoggedCall call;
        call.number = std::stol(fields[0]);
        call.function = fields[1];
        call.path = fields[2];
        call.offset = std::stoll(fields[3]);
        call.count = std::stoll(fields[4]);
        if (fields.size() > 5)
            call.secondPath = fields[5];
        calls.push_back(std::move(call));
    }
    std::sort(calls.begin(), calls.end(), [](const LoggedCall& a, const LoggedCall& b) { return a.number < b.number; });
    return calls;
}

} // namespace ozo::testing::faults
