#pragma once
// Starting a command line as a new process. The call returns at once with a
// handle; the caller may wait on it and read the exit status, or drop it.
#include "core/CommandOutput.h"
#include "core/PathStyle.h"
#include "core/Result.h"
#include "core/WindowStyle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What a started program reads as its standard input and where it runs:
// - It reads the null device, never this program's own input, so that a tool
//   that would ask a question refuses instead of waiting on a terminal that
//   nobody watches. A visible console program that nobody waits for opens in
//   a terminal window (a console) of its own, which is its input.
// - A program that nobody waits for runs in a session of its own (a console
//   of its own on Windows), so that closing the terminal this program was
//   started from does not end it.
struct StartOptions {
    WindowStyle style = WindowStyle::NormalFocus;
    // The caller will wait for the process: it runs without a terminal window
    // so that its exit status is its own.
    bool waited = false;
    // The program reads this process's own standard input instead of the
    // null device: for the interpreter stand-in, which hands its terminal on
    // to the programs a batch file runs, as a console does. (On Windows a
    // console program always gets a console of its own and then reads that.)
    bool sharesInput = false;
    // Where a bare program name is looked up first.
    std::string applicationFolder;
    // Variables added to (or replacing those of) this process's own
    // environment for the program, as "NAME" and value.
    std::vector<std::pair<std::string, std::string>> environment;
};

// A batch file by its name (".bat" or ".cmd", in any case): the command
// interpreter runs it.
inline bool namesBatchFile(std::string_view path)
{
    return endsWithIgnoringCase(path, ".bat") || endsWithIgnoringCase(path, ".cmd");
}

// A Windows program by its name (".exe" or ".com", in any case).
inline bool namesWindowsProgram(std::string_view path)
{
    return endsWithIgnoringCase(path, ".exe") || endsWithIgnoringCase(path, ".com");
}

// Starts the command line; a failure when its program cannot be found or
// started.
Result<std::unique_ptr<Process>> startCommandLine(std::string_view commandLine, const StartOptions& options);

// The most of each output that runForOutput keeps; the rest is read and dropped.
inline constexpr std::size_t outputLimit = 1 << 20;

// Starts the command line without a window (whatever options.style says),
// with the null device as its input and its outputs read through pipes,
// and waits for it: its exit status and what it wrote. A failure when its
// program cannot be found or started. Safe to call from any thread.
Result<CommandOutput> runForOutput(std::string_view commandLine, const StartOptions& options);

// Why files and folders cannot be opened with the desktop's own programs
// here (explorer.exe and the interpreter's start hand them to the desktop's
// opener), or nothing when they can. On POSIX the opener is xdg-open; on
// Windows the system itself opens them.
std::optional<std::string> desktopOpenerMissing();

} // namespace ozo::os
