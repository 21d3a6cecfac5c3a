#pragma once
// Starting a command line as a new process. The call returns at once with a
// handle; the caller may wait on it and read the exit status, or drop it.
#include "core/Result.h"
#include "core/WindowStyle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ozo::os {

class Process {
public:
    virtual ~Process() = default;
    // Blocks until the process has ended; its exit status (128 + the signal
    // number for a process ended by a signal on POSIX).
    virtual int wait() = 0;
    // The exit status when the process has ended, nothing while it runs.
    virtual std::optional<int> poll() = 0;
};

struct StartOptions {
    WindowStyle style = WindowStyle::NormalFocus;
    // The caller will wait for the process: it runs without a terminal window
    // so that its exit status is its own.
    bool waited = false;
    // Where a bare program name is looked up first.
    std::string applicationFolder;
};

// Starts the command line; a failure when its program cannot be found or
// started.
Result<std::unique_ptr<Process>> startCommandLine(std::string_view commandLine, const StartOptions& options);

} // namespace ozo::os
