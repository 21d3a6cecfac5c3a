#pragma once
// Real processes for the tests, two ways:
// - a command line started the way the program starts its commands (through
//   os::startCommandLine, as a command that is waited for), for the tests of
//   the interpreter stand-in, the companion batch files and the Windows host;
// - a program with its arguments started straight, with no interpreter and
//   none of the program's own process start in between, its input the null
//   device and its output and errors captured, for the tests of the PPF tools.
// Each waits for the process with a deadline, so that a hanging program fails
// its test instead of stopping the run.
#include "core/Result.h"
#include "core/WindowStyle.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ozo::testing {

// Starts the command line from the current folder (bare program names looked
// up in applicationFolder first) and waits for it: its exit status, or why it
// could not be started. A command still running after the deadline is a
// failure too (it is left running).
Result<int> runCommandLine(const std::string& commandLine, WindowStyle style = WindowStyle::NormalFocus,
                           const std::string& applicationFolder = {},
                           std::chrono::milliseconds deadline = std::chrono::minutes(1));

#ifndef _WIN32
struct CommandLineRun {
    int status = -1;     // the exit status; -1 when the command line did not run to its end
    std::string output;  // what it wrote to its output
    std::string errors;  // what it wrote to its error output, or why it did not run to its end
};

// POSIX: runCommandLine from `folder` as the current folder, its input empty,
// its output and error output captured (the processes it starts inherit them);
// the current folder is put back afterwards.
CommandLineRun runCommandLineCapturingOutput(const std::string& commandLine, const std::string& folder,
                                             const std::string& applicationFolder);
#endif

// How a program run by runProgramDirectly ended.
struct ProgramRun {
    int status = -1;       // its exit status; -1 when it did not exit by itself or could not start
    int signal = 0;        // POSIX: the signal that ended it, if one did
    bool timedOut = false; // still running at the deadline (then killed)
    std::string output, errors;
};

// Runs argv[0] with the arguments argv[1...] from `folder`, its input the null
// device, its output and error output captured. A program still running at
// the deadline is killed. On POSIX a file-size limit in bytes may be given
// (RLIMIT_FSIZE, as "ulimit -f" sets it); Windows has none, and refuses one.
ProgramRun runProgramDirectly(const std::vector<std::string>& argv, const std::string& folder,
                              std::optional<std::uint64_t> fileSizeLimit = std::nullopt,
                              std::chrono::milliseconds deadline = std::chrono::seconds(20));

#ifndef _WIN32
// POSIX: sets an environment variable of this process (inherited by the
// programs it starts) for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};
#endif

} // namespace ozo::testing
