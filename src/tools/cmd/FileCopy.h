#pragma once
// Copying one file as the interpreter's copy does: the bytes and the
// last-modified time.
#include "core/Result.h"

#include <string>

namespace ozo::cmd {

// Copies the file `source` onto the file path `target` (not a folder) and
// gives the copy the source's last-modified time. The bytes go to a new
// file beside the target first, which then takes the target's place, so a
// copy that fails half way (a full disk, a read error) leaves an existing
// target as it was. An existing target keeps its permissions; a symbolic
// link is followed to the file it names. Copying a file onto itself, or onto
// a read-only file (no write bit in its mode, also when root copies), is
// refused and leaves it untouched.
//
// A failure gives the reason in the interpreter's words ("The system cannot
// find the file specified.", ...).
Result<> copyFileKeepingTime(const std::string& source, const std::string& target);

} // namespace ozo::cmd
