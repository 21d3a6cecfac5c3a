// Starting programs on POSIX: posix_spawn, with the program look-up of
// ProgramLookup; the standard input is the null device unless the caller
// shares its own, and a program nobody waits for gets a session of its own.
#include "platform/os/Process.h"

#include "platform/os/posix/ProgramLookup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// Frees the spawn attributes and file actions on every path out.
class SpawnSetup {
public:
    SpawnSetup()
    {
        m_attributesReady = ::posix_spawnattr_init(&attributes) == 0;
        m_actionsReady = ::posix_spawn_file_actions_init(&actions) == 0;
    }
    ~SpawnSetup()
    {
        if (m_attributesReady)
            ::posix_spawnattr_destroy(&attributes);
        if (m_actionsReady)
            ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    bool ready() const { return m_attributesReady && m_actionsReady; }

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

private:
    bool m_attributesReady = false;
    bool m_actionsReady = false;
};

int spawn(pid_t& pid, const std::string& program, std::vector<char*>& argv, std::vector<char*>& envp,
          const StartOptions& options)
{
    SpawnSetup setup;
    if (!setup.ready())
        return ENOMEM;
    if (!options.sharesInput) {
        if (int rc = ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0))
            return rc;
    }
    if (!options.waited) {
        if (int rc = ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID))
            return rc;
    }
    return ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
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
    const int rc = spawn(pid, plan->program, argv, envp, options);
    if (rc != 0)
        return failure("cannot start " + plan->program + ": " + std::strerror(rc),
                       std::error_code(rc, std::generic_category()));
    return std::unique_ptr<Process>(std::make_unique<PosixProcess>(pid));
}

std::optional<std::string> desktopOpenerMissing()
{
    if (findOnSearchPath("xdg-open"))
        return std::nullopt;
    return "no desktop opener (xdg-open) is installed";
}

} // namespace ozo::os
