#pragma once
// The exit statuses of ApplyPPF3 and MakePPF3 (documented in README.md), as
// the error codes of the tools' failures: a step returns ozo::Result<> and a
// failure carries its status as its code, so that
// failure("...", Status::Mismatch) makes one and result.code() ==
// Status::Mismatch tells it apart.
#include "core/Result.h"

#include <system_error>
#include <type_traits>

namespace ozo::ppf {

enum class Status {
    Ok = 0,           // no failure
    Usage = 1,        // wrong command line
    FileError = 2,    // a file cannot be opened, read, written or created; the file to patch is as it was
    BadPatch = 3,     // not a PPF patch, malformed or truncated, or unfit for the command (undo of a
                      // patch without undo data, a file-id area added twice)
    Mismatch = 4,     // the patch was not made for this file (size, validation block, records past its end),
                      // or MakePPF3's two files differ in size; nothing changed
    NotApplied = 5,   // undo: the file does not hold the patch's data (the patch is not applied)
    Declined = 6,     // the question on the terminal was answered no
    PartlyWritten = 7, // a write failed or was cut short once writing into the file had begun: it may be
                       // partly patched (or partly undone); apply again to finish or undo to go back
    AlreadyDone = 8,   // the file already holds what the command would write (already applied, already
                       // undone): nothing to do, nothing written
};

} // namespace ozo::ppf

template <>
struct std::is_error_code_enum<ozo::ppf::Status> : std::true_type {};

namespace ozo::ppf {

// The category of the tools' statuses ("ppf").
const std::error_category& statusCategory() noexcept;

inline std::error_code make_error_code(Status status) noexcept
{
    return {static_cast<int>(status), statusCategory()};
}

// The exit status for a step's result: 0 on success, else the status its
// failure carries. A failure without a status of the tools (a reason passed
// on from the system unchanged) counts as a file error.
template <class T>
int exitStatus(const Result<T>& result)
{
    if (result.ok())
        return 0;
    const std::error_code code = result.code();
    if (code.category() == statusCategory() && code.value() != 0)
        return code.value();
    return static_cast<int>(Status::FileError);
}

} // namespace ozo::ppf
