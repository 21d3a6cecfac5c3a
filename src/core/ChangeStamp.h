#pragma once
// When a file last changed in any way (its bytes, its times, its name or its
// place), as the system stamps it: on POSIX its status-change time (st_ctim)
// and its file serial number, on Windows its ChangeTime (the serial stays 0).
// A file that another takes the place of, or that is written or given a new
// time, gets a new stamp; a file only read keeps its own. A stamp that moved
// tells that the file was written since, also when it ends with the same time
// and length. The operating-system layer reads it; the platform interface
// hands it to the handlers.
#include <cstdint>

namespace ozo {

struct ChangeStamp {
    std::int64_t nanoseconds = 0; // since the system's own epoch
    std::uint64_t serial = 0;     // the file's own number where the system gives one
    friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
};

} // namespace ozo
