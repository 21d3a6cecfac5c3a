#pragma once
// What a command run to its end wrote and how it ended (runForOutput). The
// operating-system layer fills it; the platform interface hands it to the
// handlers.
#include <string>

namespace ozo {

struct CommandOutput {
    int status = 0;
    std::string output; // its standard output
    std::string errors; // its standard error
};

} // namespace ozo
