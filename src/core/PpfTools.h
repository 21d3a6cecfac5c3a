#pragma once
// What the program and its PPF tools (ApplyPPF3, MakePPF3) agree on:
// ApplyPPF3's modes and the tools' exit statuses.
//
// One table holds every exit status: its number, what each tool means by it,
// what the file ApplyPPF3 works on holds afterwards, and the player's words
// for it in the PPF windows. The tools' usage texts are made from it, and a
// test holds the list in tools/ppf/README.md to it.
//
// In the tools the statuses are the error codes of their failures: a step
// returns ozo::Result<> and a failure carries its status as its code, so that
// failure("...", Status::Mismatch) makes one and result.code() ==
// Status::Mismatch tells it apart.
#include "core/Result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace ozo::ppf {

// ApplyPPF3's first argument: apply the patch, test whether it would apply
// (every check, nothing written), or undo it.
enum class PatchMode { Apply, Test, Undo };

// The mode's letter on the command line: 'a', 't' or 'u'.
char modeLetter(PatchMode mode);

// The mode an argument names ("a", "t" or "u", in either case); nothing for
// any other argument.
std::optional<PatchMode> patchModeNamed(std::string_view argument);

enum class Status {
    Ok = 0,
    Usage = 1,
    FileError = 2,
    BadPatch = 3,
    Mismatch = 4,
    NotApplied = 5,
    Declined = 6,
    PartlyWritten = 7,
    AlreadyDone = 8,
    PartlyApplied = 9,
};

// What the file ApplyPPF3 works on holds after a run that ended with a status.
enum class TargetAfter {
    Done,          // what the command makes of it (t: nothing is written)
    AsItWas,       // nothing was written
    PartlyWritten, // writing stopped part-way: it is partly patched (or partly undone)
    AlreadyHeld,   // it already held what the command would write; nothing was written
    PartlyHeld,    // t: it holds part of the patch (a run was cut short); nothing was written
};

struct StatusRow {
    Status status;
    std::string_view applyMeaning; // what ApplyPPF3 means by it
    std::string_view makeMeaning;  // what MakePPF3 means by it; empty: MakePPF3 never gives it
    TargetAfter target;
    // Why a run that left the map as it was failed, in the player's words;
    // empty where the window's own message says it (or, for MakePPF3, where
    // the window names the bare status).
    std::string_view applyWhy;
    std::string_view makeWhy;
};

// Every status, in the order of their numbers.
std::span<const StatusRow> statusTable();

// The row of an exit status; nothing for a number the tools never give (a
// tool that was killed, for example).
const StatusRow* statusRow(int status);

enum class Tool { ApplyPPF3, MakePPF3 };

// What a status says of a tool's run, as its usage text and the README list
// it: the tool's meaning, and for ApplyPPF3 what the file holds afterwards
// ("...; nothing was changed"). Empty when the tool never gives the status.
std::string statusMeaning(Tool tool, const StatusRow& row);

// The "Exit status:" part of a tool's usage text: one entry per status the
// tool gives, wrapped to 80 columns.
std::string exitStatusUsage(Tool tool);

} // namespace ozo::ppf

template <>
struct std::is_error_code_enum<ozo::ppf::Status> : std::true_type {};

namespace ozo::ppf {

// The category of the tools' statuses ("ppf"); a status's message is its
// meaning.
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
