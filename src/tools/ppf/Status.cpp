/*
 * Defines the "ppf" error category behind the tools' Status codes, with one short message per
 * status.
 */
#include "tools/ppf/Status.h"

#include <string>

namespace ozo::ppf {

namespace {

class StatusCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "ppf"; }
    std::string message(int value) const override
    {
        switch (static_cast<Status>(value)) {
        case Status::Ok: return "done";
        case Status::Usage: return "wrong command line";
        case Status::FileError: return "a file cannot be opened, read, written or created";
        case Status::BadPatch: return "not a valid PPF patch, or a patch unfit for the command";
        case Status::Mismatch: return "the patch does not fit the file";
        case Status::NotApplied: return "the file holds neither the patch's data nor the original data";
        case Status::Declined: return "the question was answered no";
        case Status::PartlyWritten: return "the file is partly written";
        case Status::AlreadyDone: return "nothing to do: already applied or already undone";
        }
        // Any value outside the enum lands here and is shown by its number.
        return "unknown status " + std::to_string(value);
    }
};

} // namespace

const std::error_category& statusCategory() noexcept
{
    // Built once, on the first call, and the same object every time; error_category equality
    // compares addresses, so exitStatus relies on this single instance.
    static const StatusCategory category;
    return category;
}

} // namespace ozo::ppf
