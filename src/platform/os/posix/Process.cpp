// Starting programs on POSIX: posix_spawn, with the program look-up of ProgramLookup.
#include "platform/os/Process.h"

#include "platform/os/ProgramLookup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ozo::os {

namespace {

// Processes whose handle was dropped before they ended are reaped here, so
// that they do not linger as zombies.
std::mutex orphanMutex;
std::vector<pid_t> orphans;

void reapOrphans()
{
    std::lock_guard lock(orphanMutex);
    std::erase_if(orphans, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

int statusToExitCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

class PosixProcess final : public Process {
public:
    explicit PosixProcess(pid_t pid) : m_pid(pid) {}
    ~PosixProcess() override
    {
        if (!m_status) {
            std::lock_guard lock(orphanMutex);
            orphans.push_back(m_pid);
        }
    }

    int wait() override
    {
        while (!m_status) {
            int status = 0;
            pid_t r = ::waitpid(m_pid, &status, 0);
            if (r == m_pid)
                m_status = statusToExitCode(status);
            else if (r < 0 && errno != EINTR)
                m_status = 1;
        }
        return *m_status;
    }

    std::optional<int> poll() override
    {
        if (!m_status) {
            int status = 0;
            pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid)
                m_status = statusToExitCode(status);
            else if (r < 0 && errno != EINTR)
                m_status = 1;
        }
        return m_status;
    }

private:
    pid_t m_pid;
    std::optional<int> m_status;
};

// A visible console command that nobody waits for opens in a terminal window
// when the desktop has one.
void wrapInTerminal(LaunchPlan& plan, const StartOptions& options)
{
    if (!plan.console || options.waited || options.style == WindowStyle::Hidden)
        return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return;
    auto terminal = findOnSearchPath("x-terminal-emulator");
    if (!terminal)
        return;
    std::vector<std::string> arguments = {"-e", plan.program};
    arguments.insert(arguments.end(), plan.arguments.begin(), plan.arguments.end());
    plan.arguments = std::move(arguments);
    plan.program = *terminal;
}

} // namespace

Result<std::unique_ptr<Process>> startCommandLine(std::string_view commandLine, const StartOptions& options)
{
    reapOrphans();
    LookupContext context;
    context.applicationFolder = options.applicationFolder;
    auto plan = planCommandLine(commandLine, context);
    if (!plan)
        return plan.failure();
    const std::string rawArguments = plan->rawArguments;
    wrapInTerminal(*plan, options);

    std::vector<std::string> argvStrings;
    argvStrings.push_back(plan->program);
    argvStrings.insert(argvStrings.end(), plan->arguments.begin(), plan->arguments.end());
    std::vector<char*> argv;
    for (auto& s : argvStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const std::string prefix = std::string(rawArgumentsVariable) + "=";
    std::vector<std::string> envStrings;
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0)
            envStrings.emplace_back(*e);
    }
    envStrings.push_back(prefix + rawArguments);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, plan->program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (rc != 0)
        return failure("cannot start " + plan->program + ": " + std::strerror(rc),
                       std::error_code(rc, std::generic_category()));
    return std::unique_ptr<Process>(std::make_unique<PosixProcess>(pid));
}

} // namespace ozo::os
