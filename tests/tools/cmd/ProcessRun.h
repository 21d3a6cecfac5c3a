#pragma once
// Running the interpreter stand-in as a real process, the way the program
// starts its command lines, for the tests of the interpreter and of the
// companion batch files.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace ozo::testing {

struct RunResult {
    int status = -1;     // the exit status; -1 when the command line could not be started
    std::string output;  // what it wrote to its output
    std::string errors;  // what it wrote to its error output, or why it could not start
};

// Starts a command line with os::startCommandLine from `folder` as current
// folder (bare program names looked up in `applicationFolder` first), waits
// for it and captures its output. Its input is empty.
RunResult runInFolder(const std::string& commandLine, const std::string& folder,
                     const std::string& applicationFolder);

// How a program run by runProgram ended.
struct ProgramRun {
    int status = -1;       // its exit status; -1 when it did not exit by itself
    int signal = 0;        // the signal that ended it, if one did
    bool timedOut = false; // still running at the deadline (then killed)
    std::string output, errors;
};

// Runs a program with its arguments (no interpreter in between) from
// `folder`, its input the null device, under a file-size limit in bytes
// (RLIMIT_FSIZE, as "ulimit -f" sets it) when one is given. A program still
// running at the deadline is killed.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& folder,
                      std::optional<std::uint64_t> fileSizeLimit = std::nullopt,
                      std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Copies the interpreter that this build made into a folder as "cmd".
void installInterpreter(const std::string& folder);

// Waits until a file exists and is not empty; false after the timeout.
bool waitForFile(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A file's last-modified time, to the nanosecond.
std::optional<struct timespec> modifiedTime(const std::string& path);
void setModifiedTime(const std::string& path, std::time_t seconds, long nanoseconds);
bool sameTime(const struct timespec& a, const struct timespec& b);

// Sets an environment variable for the life of the object.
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

} // namespace ozo::testing
