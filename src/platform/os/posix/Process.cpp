// Starting programs on POSIX: posix_spawn, with the program look-up of
// ProgramLookup; the standard input is the null device unless the caller
// shares its own, and a program nobody waits for gets a session of its own.
#include "platform/os/Process.h"

#include "platform/os/posix/ProgramLookup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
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

// The write ends of the pipes that take a program's outputs; -1: the
// program writes where this process writes.
struct OutputPipes {
    int output = -1;
    int errors = -1;
};

int spawn(pid_t& pid, const std::string& program, std::vector<char*>& argv, std::vector<char*>& envp,
          const StartOptions& options, const OutputPipes& pipes = {})
{
    SpawnSetup setup;
    if (!setup.ready())
        return ENOMEM;
    if (!options.sharesInput) {
        if (int rc = ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0))
            return rc;
    }
    if (pipes.output >= 0) {
        if (int rc = ::posix_spawn_file_actions_adddup2(&setup.actions, pipes.output, STDOUT_FILENO))
            return rc;
    }
    if (pipes.errors >= 0) {
        if (int rc = ::posix_spawn_file_actions_adddup2(&setup.actions, pipes.errors, STDERR_FILENO))
            return rc;
    }
    if (!options.waited) {
        if (int rc = ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID))
            return rc;
    }
    return ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
}

// A planned program with its argument and environment strings, ready to spawn.
struct Launch {
    std::string program;
    std::vector<std::string> argvStrings;
    std::vector<std::string> envStrings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

bool sameVariable(const char* entry, const std::string& name)
{
    return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

Result<Launch> planLaunch(std::string_view commandLine, const StartOptions& options)
{
    LookupContext context;
    context.applicationFolder = options.applicationFolder;
    auto plan = planCommandLine(commandLine, context);
    if (!plan)
        return plan.failure();
    const std::string rawArguments = plan->rawArguments;
    wrapInTerminal(*plan, options);

    Launch launch;
    launch.program = plan->program;
    launch.argvStrings.push_back(plan->program);
    launch.argvStrings.insert(launch.argvStrings.end(), plan->arguments.begin(), plan->arguments.end());

    std::vector<std::pair<std::string, std::string>> added = options.environment;
    added.emplace_back(rawArgumentsVariable, rawArguments);
    for (char** e = environ; e && *e; ++e) {
        const bool replaced =
            std::any_of(added.begin(), added.end(), [&](const auto& variable) { return sameVariable(*e, variable.first); });
        if (!replaced)
            launch.envStrings.emplace_back(*e);
    }
    for (const auto& [name, value] : added)
        launch.envStrings.push_back(name + "=" + value);
    return launch;
}

// Points the launch's argv and envp at its strings (after the launch has
// found its final place in memory).
void pointAtStrings(Launch& launch)
{
    launch.argv.clear();
    for (auto& s : launch.argvStrings)
        launch.argv.push_back(s.data());
    launch.argv.push_back(nullptr);
    launch.envp.clear();
    for (auto& s : launch.envStrings)
        launch.envp.push_back(s.data());
    launch.envp.push_back(nullptr);
}

Failure cannotStart(const std::string& program, int rc)
{
    return failure("cannot start " + program + ": " + std::strerror(rc), std::error_code(rc, std::generic_category()));
}

// A pipe whose ends are closed with the object; the ends are not inherited
// by programs started meanwhile from other threads.
class Pipe {
public:
    Pipe() { m_ok = ::pipe2(m_ends, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return m_ok; }
    int readEnd() const { return m_ends[0]; }
    int writeEnd() const { return m_ends[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int i)
    {
        if (m_ok && m_ends[i] >= 0) {
            ::close(m_ends[i]);
            m_ends[i] = -1;
        }
    }
    int m_ends[2] = {-1, -1};
    bool m_ok = false;
};

// Reads both pipes until each is at its end, keeping up to outputLimit bytes
// of each. A pipe that can no longer be read is closed, so that the
// program's writes to it fail instead of waiting for a reader forever.
void drain(Pipe& output, Pipe& errors, std::string& outputText, std::string& errorsText)
{
    struct Stream {
        Pipe* pipe;
        std::string* text;
        bool open = true;
    };
    Stream streams[2] = {{&output, &outputText}, {&errors, &errorsText}};
    char buffer[65536];
    while (streams[0].open || streams[1].open) {
        pollfd fds[2];
        nfds_t count = 0;
        Stream* polled[2];
        for (Stream& stream : streams)
            if (stream.open) {
                fds[count] = {stream.pipe->readEnd(), POLLIN, 0};
                polled[count++] = &stream;
            }
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            for (Stream& stream : streams)
                stream.pipe->closeRead();
            return;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                polled[i]->pipe->closeRead();
                polled[i]->open = false;
                continue;
            }
            std::string& text = *polled[i]->text;
            if (text.size() < outputLimit)
                text.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), outputLimit - text.size()));
        }
    }
}

} // namespace

Result<std::unique_ptr<Process>> startCommandLine(std::string_view commandLine, const StartOptions& options)
{
    reapOrphans();
    auto launch = planLaunch(commandLine, options);
    if (!launch)
        return launch.failure();
    pointAtStrings(*launch);
    pid_t pid = 0;
    if (const int rc = spawn(pid, launch->program, launch->argv, launch->envp, options); rc != 0)
        return cannotStart(launch->program, rc);
    return std::unique_ptr<Process>(std::make_unique<PosixProcess>(pid));
}

Result<CommandOutput> runForOutput(std::string_view commandLine, const StartOptions& options)
{
    reapOrphans();
    StartOptions hidden = options;
    hidden.style = WindowStyle::Hidden;
    hidden.waited = true;
    hidden.sharesInput = false;
    auto launch = planLaunch(commandLine, hidden);
    if (!launch)
        return launch.failure();
    pointAtStrings(*launch);
    Pipe output, errors;
    if (!output.ok() || !errors.ok())
        return cannotStart(launch->program, errno);
    pid_t pid = 0;
    if (const int rc = spawn(pid, launch->program, launch->argv, launch->envp, hidden,
                             OutputPipes{output.writeEnd(), errors.writeEnd()});
        rc != 0)
        return cannotStart(launch->program, rc);
    PosixProcess process(pid);
    output.closeWrite();
    errors.closeWrite();
    CommandOutput result;
    drain(output, errors, result.output, result.errors);
    result.status = process.wait();
    return result;
}

std::optional<std::string> desktopOpenerMissing()
{
    if (findOnSearchPath("xdg-open"))
        return std::nullopt;
    return "no desktop opener (xdg-open) is installed";
}

} // namespace ozo::os
