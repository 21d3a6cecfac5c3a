#include "Process.h"

#include "AnsiText.h"

#ifdef _WIN32
#include <windows.h>
#include <vector>

namespace ozo::os {

namespace {


class WindowsProcess final : public Process {
public:
    explicit WindowsProcess(HANDLE process) : m_process(process) {}
    ~WindowsProcess() override { CloseHandle(m_process); }

    int wait() override
    {
        WaitForSingleObject(m_process, INFINITE);
        return exitCode();
    }

    std::optional<int> poll() override
    {
        if (WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0)
            return std::nullopt;
        return exitCode();
    }

private:
    int exitCode()
    {
        DWORD code = 1;
        GetExitCodeProcess(m_process, &code);
        return static_cast<int>(code);
    }

    HANDLE m_process;
};

WORD showWindowValue(WindowStyle style)
{
    switch (style) {
    case WindowStyle::Hidden: return SW_HIDE;
    case WindowStyle::NormalFocus: return SW_SHOWNORMAL;
    case WindowStyle::MinimizedFocus: return SW_SHOWMINIMIZED;
    }
    return SW_SHOWNORMAL;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool hasExtension(std::string_view name)
{
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot + 1 < name.size();
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = text[text.size() - suffix.size() + i], b = suffix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool isExistingFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesW(widenAnsi(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// CreateProcess looks a bare program name up in the folder of the program
// that calls it first, which is the application folder when the desktop
// program calls it. A caller may name another application folder: a bare
// first word (quoted or not) that names a program there (with ".exe"
// appended when it has no extension, as CreateProcess does) is the program.
// The line itself is handed over unchanged; a batch file found there is
// named by its path in front of the rest of the line, so that CreateProcess
// hands it to the interpreter.
struct ApplicationFolderProgram {
    std::string program;     // the program's path
    std::string commandLine; // the line to hand over
};

std::optional<ApplicationFolderProgram> findInApplicationFolder(std::string_view commandLine,
                                                                const std::string& applicationFolder)
{
    if (applicationFolder.empty())
        return std::nullopt;
    std::size_t begin = 0;
    while (begin < commandLine.size() && isBlank(commandLine[begin]))
        ++begin;
    std::string_view name, rest;
    if (begin < commandLine.size() && commandLine[begin] == '"') {
        std::size_t close = commandLine.find('"', begin + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        name = commandLine.substr(begin + 1, close - begin - 1);
        rest = commandLine.substr(close + 1);
    } else {
        std::size_t end = begin;
        while (end < commandLine.size() && !isBlank(commandLine[end]))
            ++end;
        name = commandLine.substr(begin, end - begin);
        rest = commandLine.substr(end);
    }
    if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos)
        return std::nullopt;
    std::string folder = applicationFolder;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    const std::string candidate = folder + std::string(name) + (hasExtension(name) ? "" : ".exe");
    if (!isExistingFile(candidate))
        return std::nullopt;
    if (endsWithIgnoringCase(candidate, ".bat") || endsWithIgnoringCase(candidate, ".cmd"))
        return ApplicationFolderProgram{candidate, "\"" + candidate + "\"" + std::string(rest)};
    return ApplicationFolderProgram{candidate, std::string(commandLine)};
}

} // namespace

std::unique_ptr<Process> startCommandLine(std::string_view commandLine, const StartOptions& options,
                                          std::string* error)
{
    // CreateProcess finds the program itself: a quoted first part, or an
    // unquoted path tried prefix by prefix (with ".exe" appended to a name
    // without extension), looked up in the calling program's folder, the
    // current folder, the system folders and the search path. A batch file
    // runs through the interpreter. The started program reads the whole line.
    std::wstring application;
    std::string line(commandLine);
    if (auto found = findInApplicationFolder(commandLine, options.applicationFolder)) {
        line = found->commandLine;
        if (line == commandLine)
            application = widenAnsi(found->program);
    }
    std::wstring wideLine = widenAnsi(line);
    std::vector<wchar_t> buffer(wideLine.begin(), wideLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showWindowValue(options.style);
    PROCESS_INFORMATION info{};
    // A console program gets a console of its own, shown as the style asks,
    // or none that can be seen when it is hidden.
    DWORD flags = options.style == WindowStyle::Hidden ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE;
    if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), buffer.data(), nullptr, nullptr, FALSE,
                        flags, nullptr, nullptr, &startup, &info)) {
        if (error)
            *error = "cannot start \"" + std::string(commandLine) + "\" (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    CloseHandle(info.hThread);
    return std::make_unique<WindowsProcess>(info.hProcess);
}

} // namespace ozo::os

#else

#include "ProgramLookup.h"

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

std::unique_ptr<Process> startCommandLine(std::string_view commandLine, const StartOptions& options,
                                          std::string* error)
{
    reapOrphans();
    LookupContext context;
    context.applicationFolder = options.applicationFolder;
    std::string lookupError;
    auto plan = planCommandLine(commandLine, context, &lookupError);
    if (!plan) {
        if (error)
            *error = lookupError.empty() ? "cannot find the program of \"" + std::string(commandLine) + "\"" : lookupError;
        return nullptr;
    }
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
    if (rc != 0) {
        if (error)
            *error = "cannot start " + plan->program + ": " + std::strerror(rc);
        return nullptr;
    }
    return std::make_unique<PosixProcess>(pid);
}

} // namespace ozo::os

#endif
