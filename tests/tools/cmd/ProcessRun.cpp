/*
 * Runs programs as child processes for tests and captures their output and error output into files
 * in a fresh temporary folder, which is read back and then removed. runProgram forks and execs the
 * program directly, with an optional file-size limit and a polled deadline. runInFolder goes
 * through os::startCommandLine after changing this whole process's current folder and pointing its
 * handles 0–2 at the capture files, then restores both. The remaining helpers wait for files, read
 * and set modification times, and scope environment variables.
 */
#include "tools/cmd/ProcessRun.h"

#include "platform/os/Process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ozo::testing {

namespace {

// A file that cannot be opened reads as an empty string, because the stream iterator starts at its
// end.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Points handles 0, 1 and 2 elsewhere while it lives.
class HandleSwap {
public:
    HandleSwap(const std::string& output, const std::string& errors)
    {
        // dup2 clears close-on-exec on the target descriptor, so 0–2 stay inheritable even though
        // the capture files are opened with O_CLOEXEC.
        swap(0, ::open("/dev/null", O_RDONLY | O_CLOEXEC));
        swap(1, ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        swap(2, ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    }
    // Puts each original back on 0, 1 and 2, then closes the saved copy.
    ~HandleSwap()
    {
        for (int handle = 0; handle < 3; ++handle) {
            ::dup2(m_saved[handle], handle);
            ::close(m_saved[handle]);
        }
    }

private:
    void swap(int handle, int replacement)
    {
        if (replacement < 0)
            throw std::runtime_error("cannot open a capture file");
        // The saved copy goes to descriptor 10 or above, marked close-on-exec, so it never
        // collides with 0–2 and a started process does not inherit it.
        m_saved[handle] = ::fcntl(handle, F_DUPFD_CLOEXEC, 10);
        ::dup2(replacement, handle);
        ::close(replacement);
    }
    int m_saved[3] = {-1, -1, -1};
};

} // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& folder,
                      std::optional<std::uint64_t> fileSizeLimit, std::chrono::milliseconds deadline)
{
    ProgramRun run;
    // mkdtemp rewrites the Xs in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/ozo-run-XXXXXX";
    const std::string captures = ::mkdtemp(pattern);
    const std::string output = captures + "/output";
    const std::string errors = captures + "/errors";
    // The pointers borrow argv's buffers, which must outlive execv; the array is built before the
    // fork and ends with the null execv requires.
    std::vector<char*> arguments;
    for (const auto& a : argv)
        arguments.push_back(const_cast<char*>(a.c_str()));
    arguments.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit status 126 means the child's setup failed; 127 means execv returned.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        if (fileSizeLimit) {
            // The soft and hard limits are equal, so the program cannot raise its own limit.
            const struct rlimit limit = {static_cast<rlim_t>(*fileSizeLimit), static_cast<rlim_t>(*fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(126);
        }
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    // When fork fails, no wait happens: status stays -1 and both captures read as empty.
    if (pid > 0) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        for (;;) {
            // The child is polled every 2 ms; at the deadline it is killed and reaped with a
            // blocking wait.
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (std::chrono::steady_clock::now() > end) {
                run.timedOut = true;
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A run killed at the deadline keeps status -1 and reports signal SIGKILL.
        if (!run.timedOut && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    run.output = readAll(output);
    run.errors = readAll(errors);
    fs::remove_all(captures);
    return run;
}

RunResult runInFolder(const std::string& commandLine, const std::string& folder, const std::string& applicationFolder)
{
    RunResult result;
    // The started process inherits this process's current folder, which is put back after the
    // block.
    const std::string previous = fs::current_path().string();
    fs::current_path(folder);
    char pattern[] = "/tmp/ozo-run-XXXXXX";
    const std::string captures = ::mkdtemp(pattern);
    const std::string output = captures + "/output";
    const std::string errors = captures + "/errors";
    std::string startError;
    {
        HandleSwap swap(output, errors);
        os::StartOptions options;
        options.waited = true;
        options.applicationFolder = applicationFolder;
        auto process = os::startCommandLine(commandLine, options);
        if (process)
            result.status = (*process)->wait();
        else
            startError = process.reason();
    }
    fs::current_path(previous);
    result.output = readAll(output);
    // A status that is still negative means the start failed, so the errors field holds the start
    // reason instead of the capture.
    result.errors = result.status < 0 ? startError : readAll(errors);
    fs::remove_all(captures);
    return result;
}

void installInterpreter(const std::string& folder)
{
    fs::create_directories(folder);
    fs::copy_file(OZO_CMD_PROGRAM, fs::path(folder) / "cmd", fs::copy_options::overwrite_existing);
}

bool waitForFile(const std::string& path, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::error_code ec;
        // The error_code overloads never throw. A failed file_size returns the all-ones value,
        // which is above zero, so ec must also be checked.
        if (fs::exists(path, ec) && fs::file_size(path, ec) > 0 && !ec)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::optional<struct timespec> modifiedTime(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_mtim;
}

void setModifiedTime(const std::string& path, std::time_t seconds, long nanoseconds)
{
    struct timespec times[2];
    times[0].tv_sec = seconds;
    times[0].tv_nsec = nanoseconds;
    // Sets the access time equal to the modification time.
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : m_name(name)
{
    // The old value is copied before setenv, which may replace that string; an empty optional
    // means the variable was unset.
    if (const char* previous = std::getenv(name))
        m_previous = previous;
    ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (m_previous)
        ::setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

} // namespace ozo::testing
