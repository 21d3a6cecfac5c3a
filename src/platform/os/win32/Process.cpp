// Starting programs on Windows: CreateProcess with the window style; every
// console program gets a console of its own, and reads the null device
// unless that console is a window that someone may type in.
#include "platform/os/Process.h"

#include "platform/os/AnsiText.h"
#include "platform/os/SystemFiles.h"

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

// The null device, opened so that a started program can inherit it as its
// standard input; closed with the object.
class NullInput {
public:
    NullInput()
    {
        SECURITY_ATTRIBUTES inherit{};
        inherit.nLength = sizeof inherit;
        inherit.bInheritHandle = TRUE;
        m_handle = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~NullInput()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    NullInput(const NullInput&) = delete;
    NullInput& operator=(const NullInput&) = delete;
    bool ready() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE handle() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

Result<std::unique_ptr<Process>> startCommandLine(std::string_view commandLine, const StartOptions& options)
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
    // or none that can be seen when it is hidden; it never shares this
    // program's console, so closing that does not end it.
    DWORD flags = options.style == WindowStyle::Hidden ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE;
    // Its input is that console only when it can be seen and nobody waits for
    // the program: a waited tool, or one in a console nobody sees, would
    // otherwise wait for an answer that never comes; with the null device it
    // refuses instead. The output handles stay empty, so that the program
    // writes to its own console.
    NullInput nullInput;
    const bool ownConsoleInput = !options.waited && options.style != WindowStyle::Hidden;
    BOOL inheritHandles = FALSE;
    if (!options.sharesInput && !ownConsoleInput) {
        if (!nullInput.ready()) {
            Failure why = host::lastSystemFailure();
            why.reason = "cannot open the null device: " + why.reason;
            return why;
        }
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = nullInput.handle();
        inheritHandles = TRUE;
    }
    // The system's own words, whole: the caller's message names the program
    // (the line itself, quotes and all, would only garble it).
    if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), buffer.data(), nullptr, nullptr,
                        inheritHandles, flags, nullptr, nullptr, &startup, &info))
        return host::lastSystemFailure();
    CloseHandle(info.hThread);
    return std::unique_ptr<Process>(std::make_unique<WindowsProcess>(info.hProcess));
}

std::optional<std::string> desktopOpenerMissing()
{
    return std::nullopt;
}

} // namespace ozo::os
