#pragma once
// What the program asks of a file before it copies or compares it: when it
// was last modified and how long it is. The operating-system layer reads
// them; the platform interface hands them to the handlers.
#include <cstdint>

namespace ozo {

struct FileFacts {
    std::int64_t modifiedSeconds = 0; // last-modified time, whole seconds since the epoch
    std::uint64_t length = 0;
    friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

} // namespace ozo
