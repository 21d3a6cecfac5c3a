#pragma once
// The outcome of a tool step, and the exit statuses of ApplyPPF3 and
// MakePPF3 (documented in README.md).
#include <string>

namespace ozo::ppf {

enum class Status {
    Ok = 0,
    Usage = 1,        // wrong command line
    FileError = 2,    // a file cannot be opened, read, written or created
    BadPatch = 3,     // not a PPF patch, malformed or truncated, or unfit for the command (undo of a
                      // patch without undo data, a file-id area added twice)
    Mismatch = 4,     // the patch was not made for this file (size, validation block, records past its end),
                      // or MakePPF3's two files differ in size; nothing changed
    NotApplied = 5,   // undo: the file does not hold the patch's data (the patch is not applied)
    Declined = 6,     // the question on the terminal was answered no
};

struct Outcome {
    Status status = Status::Ok;
    std::string message; // one line, without the program's name

    bool ok() const { return status == Status::Ok; }
    static Outcome success() { return {}; }
    static Outcome failure(Status status, std::string message) { return {status, std::move(message)}; }
};

} // namespace ozo::ppf
