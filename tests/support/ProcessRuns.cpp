/*
 * Starts real processes for the tests and waits for each with a deadline. runCommandLine goes
 * through the program's own os::startCommandLine and polls the process it gets back.
 * runCommandLineCapturingOutput wraps that call, pointing this process's own handles 0 to 2 and
 * its current folder elsewhere for its length, so that the started commands inherit them.
 * runProgramDirectly starts the program itself, with CreateProcessA on Windows or fork and execv
 * on POSIX, sends its output and errors to files in a TempFolder, and reads them back once it
 * ends. ScopedVariable sets an environment variable and, on destruction, puts back the old value
 * or its absence.
 */
#include "support/ProcessRuns.h"

#include "platform/os/Process.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ozo::testing {

Result<int> runCommandLine(const std::string& commandLine, WindowStyle style, const std::string& applicationFolder,
                           std::chrono::milliseconds deadline)
{
    os::StartOptions options;
    options.style = style;
    options.waited = true;
    options.applicationFolder = applicationFolder;
    auto process = os::startCommandLine(commandLine, options);
    if (!process)
        return process.failure();
    // Polls every 5 ms until poll yields a status; past the deadline it returns a failure and does
    // not stop the process.
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (auto status = (*process)->poll())
            return *status;
        if (std::chrono::steady_clock::now() > end)
            return failure("still running after " + std::to_string(deadline.count()) + " ms: " + commandLine);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

#ifdef _WIN32

ProgramRun runProgramDirectly(const std::vector<std::string>& argv, const std::string& folder,
                              std::optional<std::uint64_t> fileSizeLimit, std::chrono::milliseconds deadline)
{
    // Throws instead of running without the limit that was asked for.
    if (fileSizeLimit)
        throw std::logic_error("Windows has no file-size limit for a process");
    ProgramRun run;
    TempFolder captures;
    const std::string output = captures / "output", errors = captures / "errors";
    std::string line;
    // Each argument is wrapped in double quotes and the arguments are joined by spaces, so
    // {"a.exe", "x y"} gives "a.exe" "x y" as one line.
    for (const auto& argument : argv)
        line += (line.empty() ? "\"" : " \"") + argument + "\"";
    // Inheritable handles, together with TRUE for handle inheritance in CreateProcessA, let the
    // child write to the capture files.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto open = [&](const std::string& path, DWORD access, DWORD disposition) {
        return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = open("NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = open(output, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = open(errors, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    // The line is passed through data() because CreateProcessA takes a writable buffer;
    // CREATE_NO_WINDOW keeps a console program from opening a window.
    if (CreateProcessA(argv.at(0).c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.c_str(), &startup, &process)) {
        // On timeout the process is ended with exit code 1 and then waited for, so status stays -1
        // and the capture files are finished before they are read.
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(deadline.count())) == WAIT_TIMEOUT) {
            run.timedOut = true;
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
        } else {
            DWORD status = 0;
            GetExitCodeProcess(process.hProcess, &status);
            run.status = static_cast<int>(status);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        // The reason for a failed start goes into errors, and the errors file is then not read
        // over it.
        run.errors = "cannot start " + argv.at(0) + " (error " + std::to_string(GetLastError()) + ")";
    }
    // This process's copies of the capture handles are closed before the files are read.
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        CloseHandle(h);
    run.output = readFile(output).value_or("");
    if (run.errors.empty())
        run.errors = readFile(errors).value_or("");
    return run;
}

#else

namespace {

// Points handles 0, 1 and 2 elsewhere while it lives.
class HandleSwap {
public:
    // Input is swapped first, then output, then errors; a capture file that cannot be opened makes
    // swap throw.
    HandleSwap(const std::string& output, const std::string& errors)
    {
        swap(0, ::open("/dev/null", O_RDONLY | O_CLOEXEC));
        swap(1, ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        swap(2, ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    }
    // Puts each saved handle back and closes the saved copy, so this process's own input and
    // output return when the scope ends.
    ~HandleSwap()
    {
        for (int handle = 0; handle < 3; ++handle) {
            ::dup2(m_saved[handle], handle);
            ::close(m_saved[handle]);
        }
    }
    HandleSwap(const HandleSwap&) = delete;
    HandleSwap& operator=(const HandleSwap&) = delete;

private:
    void swap(int handle, int replacement)
    {
        if (replacement < 0)
            throw std::runtime_error("cannot open a capture file");
        // The saved copy is placed at 10 or above so that it takes none of handles 0 to 2, and it
        // is close-on-exec so started processes do not inherit it.
        m_saved[handle] = ::fcntl(handle, F_DUPFD_CLOEXEC, 10);
        ::dup2(replacement, handle);
        ::close(replacement);
    }
    int m_saved[3] = {-1, -1, -1};
};

} // namespace

CommandLineRun runCommandLineCapturingOutput(const std::string& commandLine, const std::string& folder,
                                             const std::string& applicationFolder)
{
    namespace fs = std::filesystem;
    CommandLineRun run;
    TempFolder captures;
    const std::string output = captures / "output", errors = captures / "errors";
    // The current folder belongs to the whole process, so it is changed only around the call and
    // restored afterwards.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    Result<int> status = failure("not started");
    {
        // The inner scope ends the swap before the capture files are read, so this process's
        // handles are back in place by then.
        HandleSwap swap(output, errors);
        status = runCommandLine(commandLine, WindowStyle::NormalFocus, applicationFolder);
    }
    fs::current_path(previous);
    run.output = readFile(output).value_or("");
    if (status) {
        run.status = *status;
        run.errors = readFile(errors).value_or("");
    } else {
        // When the command could not run, the failure's reason stands in errors and status stays
        // -1.
        run.errors = status.reason();
    }
    return run;
}

ProgramRun runProgramDirectly(const std::vector<std::string>& argv, const std::string& folder,
                              std::optional<std::uint64_t> fileSizeLimit, std::chrono::milliseconds deadline)
{
    ProgramRun run;
    TempFolder captures;
    const std::string output = captures / "output", errors = captures / "errors";
    // execv needs a null-terminated array of char pointers; the strings of argv stay alive for the
    // whole call, and the array is built before fork.
    std::vector<char*> arguments;
    for (const auto& a : argv)
        arguments.push_back(const_cast<char*>(a.c_str()));
    arguments.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child, any failure to set up its handles or folder ends it with status 126, and a
        // failed execv ends it with 127; the parent sees these as exit statuses.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        if (fileSizeLimit) {
            // The soft and the hard limit are both set to the given number of bytes.
            const struct rlimit limit = {static_cast<rlim_t>(*fileSizeLimit), static_cast<rlim_t>(*fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(126);
        }
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    // When fork fails, nothing is waited for and status stays -1.
    if (pid > 0) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        for (;;) {
            // WNOHANG lets the loop check the deadline every 2 ms instead of blocking.
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            // After SIGKILL the child is reaped with a blocking wait, so signal then records
            // SIGKILL and status stays -1.
            if (std::chrono::steady_clock::now() > end) {
                run.timedOut = true;
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // status is set only for a normal exit; an ending by a signal sets signal instead.
        if (!run.timedOut && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    run.output = readFile(output).value_or("");
    run.errors = readFile(errors).value_or("");
    return run;
}

// Remembers whether the variable was set at all, and its value, so the destructor can tell an
// empty value from none.
ScopedVariable::ScopedVariable(const char* name, const std::string& value) : m_name(name)
{
    if (const char* previous = std::getenv(name))
        m_previous = previous;
    ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    // A variable that was not set before is removed again rather than left empty.
    if (m_previous)
        ::setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

#endif

} // namespace ozo::testing
