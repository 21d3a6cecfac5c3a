// Starting programs on Windows: CreateProcess with the window style; every
// console program gets a console of its own, and reads the null device
// unless that console is a window that someone may type in. A program run
// for its output writes into pipes that two threads read at once.
//
// A started program inherits exactly the handles it is handed (its input,
// and the pipes of runForOutput), named in a handle list: an inheritable
// handle that another thread holds at the same moment (the pipes of another
// run) never leaks into it, and so never keeps that run's pipe open.
#include "platform/os/Process.h"

#include "platform/os/AnsiText.h"
#include "platform/os/SystemFiles.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <thread>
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
    if (namesBatchFile(candidate))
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

// The name of an environment entry "NAME=value"; a name may start with
// "=" (the per-drive folders, "=C:=C:\Games").
std::wstring_view variableName(std::wstring_view entry)
{
    return entry.substr(0, entry.find(L'=', 1));
}

// Compares names as Windows orders an environment block: by their
// characters' values, without regard to case.
int compareNames(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
}

// This process's environment with the variables added (one of the same name,
// in any case, replaced), as the block CreateProcess takes with
// CREATE_UNICODE_ENVIRONMENT: sorted by name without regard to case, each
// entry ended by a zero and the block by one more.
std::vector<wchar_t> environmentBlock(const std::vector<std::pair<std::string, std::string>>& added)
{
    std::vector<std::wstring> entries;
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = own; *entry; entry += std::wcslen(entry) + 1)
            entries.emplace_back(entry);
        FreeEnvironmentStringsW(own);
    }
    for (const auto& [name, value] : added) {
        const std::wstring wideName = widenAnsi(name);
        std::erase_if(entries,
                      [&](const std::wstring& entry) { return compareNames(variableName(entry), wideName) == CSTR_EQUAL; });
        entries.push_back(wideName + L"=" + widenAnsi(value));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return compareNames(variableName(a), variableName(b)) == CSTR_LESS_THAN;
    });
    std::vector<wchar_t> block;
    for (const std::wstring& entry : entries) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    }
    if (block.empty())
        block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// What CreateProcess takes for a command line: the program (empty: the
// system finds it in the line), the line in a buffer it may write to, and
// the environment block (empty: this process's own).
struct Launch {
    std::wstring application;
    std::vector<wchar_t> line;
    std::vector<wchar_t> environment;

    wchar_t* applicationName() { return application.empty() ? nullptr : application.data(); }
    void* environmentBlock() { return environment.empty() ? nullptr : environment.data(); }
    DWORD environmentFlags() const { return environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT; }
};

// CreateProcess finds the program itself: a quoted first part, or an
// unquoted path tried prefix by prefix (with ".exe" appended to a name
// without extension), looked up in the calling program's folder, the current
// folder, the system folders and the search path. A batch file runs through
// the interpreter. The started program reads the whole line. A bare name
// found in the caller's application folder comes first.
Launch planLaunch(std::string_view commandLine, const StartOptions& options)
{
    Launch launch;
    std::string line(commandLine);
    if (auto found = findInApplicationFolder(commandLine, options.applicationFolder)) {
        line = found->commandLine;
        if (line == commandLine)
            launch.application = widenAnsi(found->program);
    }
    const std::wstring wideLine = widenAnsi(line);
    launch.line.assign(wideLine.begin(), wideLine.end());
    launch.line.push_back(L'\0');
    if (!options.environment.empty())
        launch.environment = environmentBlock(options.environment);
    return launch;
}

// The handles a program is to inherit, as the attribute list of
// STARTUPINFOEX names them; only these reach it.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : m_handles(std::move(handles))
    {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
            return;
        m_list = list;
        if (!UpdateProcThreadAttribute(m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles.data(),
                                       m_handles.size() * sizeof(HANDLE), nullptr, nullptr))
            m_updated = false;
    }
    ~InheritedHandles()
    {
        if (m_list)
            DeleteProcThreadAttributeList(m_list);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    bool ready() const { return m_list && m_updated; }
    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return m_list; }

private:
    std::vector<HANDLE> m_handles;
    std::vector<unsigned char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
    bool m_updated = true;
};

// A handle closed with the object (or before, by close).
class OwnedHandle {
public:
    OwnedHandle() = default;
    ~OwnedHandle() { close(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE* receive() { return &m_handle; }
    void close()
    {
        if (m_handle) {
            CloseHandle(m_handle);
            m_handle = nullptr;
        }
    }

private:
    HANDLE m_handle = nullptr;
};

// A pipe for one of a program's outputs: the program inherits its write end
// (through the handle list only); this process reads the other.
struct OutputPipe {
    OwnedHandle read, write;

    bool open()
    {
        if (!CreatePipe(read.receive(), write.receive(), nullptr, 0))
            return false;
        return SetHandleInformation(write.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) != 0;
    }
};

// Reads a pipe to its end, keeping up to outputLimit bytes. A read that fails
// otherwise than at the end closes the pipe, so that the program's writes
// fail instead of waiting for a reader.
void drain(OutputPipe& pipe, std::string& text)
{
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(pipe.read.get(), buffer, sizeof buffer, &n, nullptr))
            break; // ERROR_BROKEN_PIPE: every writer has closed it
        if (n == 0)
            continue; // an empty write, not the end
        if (text.size() < outputLimit)
            text.append(buffer, std::min<std::size_t>(n, outputLimit - text.size()));
    }
    pipe.read.close();
}

// CreateProcessW with the startup information; where it names the handles
// the program may inherit and the start fails with an internal error (Wine
// gives one now and then for a handle list), it is tried once more, then
// without the list: the program then inherits every inheritable handle of
// this process, which costs at most another program's pipe staying open a
// little longer, never the start itself.
BOOL startProcess(const wchar_t* application, wchar_t* line, BOOL inheritHandles, DWORD flags, void* environment,
                  STARTUPINFOEXW& startup, PROCESS_INFORMATION& info)
{
    if (CreateProcessW(application, line, nullptr, nullptr, inheritHandles, flags, environment, nullptr,
                       &startup.StartupInfo, &info))
        return TRUE;
    if (!(flags & EXTENDED_STARTUPINFO_PRESENT) || GetLastError() != ERROR_INTERNAL_ERROR)
        return FALSE;
    if (CreateProcessW(application, line, nullptr, nullptr, inheritHandles, flags, environment, nullptr,
                       &startup.StartupInfo, &info))
        return TRUE;
    if (GetLastError() != ERROR_INTERNAL_ERROR)
        return FALSE;
    STARTUPINFOW plain = startup.StartupInfo;
    plain.cb = sizeof plain;
    return CreateProcessW(application, line, nullptr, nullptr, inheritHandles, flags & ~EXTENDED_STARTUPINFO_PRESENT,
                          environment, nullptr, &plain, &info);
}

} // namespace

Result<std::unique_ptr<Process>> startCommandLine(std::string_view commandLine, const StartOptions& options)
{
    Launch launch = planLaunch(commandLine, options);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = showWindowValue(options.style);
    PROCESS_INFORMATION info{};
    // A console program gets a console of its own, shown as the style asks,
    // or none that can be seen when it is hidden; it never shares this
    // program's console, so closing that does not end it.
    DWORD flags = (options.style == WindowStyle::Hidden ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE)
        | launch.environmentFlags();
    // Its input is that console only when it can be seen and nobody waits for
    // the program: a waited tool, or one in a console nobody sees, would
    // otherwise wait for an answer that never comes; with the null device it
    // refuses instead. The output handles stay empty, so that the program
    // writes to its own console.
    NullInput nullInput;
    std::optional<InheritedHandles> inherited;
    const bool ownConsoleInput = !options.waited && options.style != WindowStyle::Hidden;
    BOOL inheritHandles = FALSE;
    if (!options.sharesInput && !ownConsoleInput) {
        if (!nullInput.ready()) {
            Failure why = host::lastSystemFailure();
            why.reason = "cannot open the null device: " + why.reason;
            return why;
        }
        inherited.emplace(std::vector<HANDLE>{nullInput.handle()});
        if (!inherited->ready())
            return host::lastSystemFailure();
        startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = nullInput.handle();
        startup.lpAttributeList = inherited->list();
        flags |= EXTENDED_STARTUPINFO_PRESENT;
        inheritHandles = TRUE;
    }
    // The system's own words, whole: the caller's message names the program
    // (the line itself, quotes and all, would only garble it).
    if (!startProcess(launch.applicationName(), launch.line.data(), inheritHandles, flags, launch.environmentBlock(),
                      startup, info))
        return host::lastSystemFailure();
    CloseHandle(info.hThread);
    return std::unique_ptr<Process>(std::make_unique<WindowsProcess>(info.hProcess));
}

Result<CommandOutput> runForOutput(std::string_view commandLine, const StartOptions& options)
{
    Launch launch = planLaunch(commandLine, options);
    NullInput nullInput;
    if (!nullInput.ready()) {
        Failure why = host::lastSystemFailure();
        why.reason = "cannot open the null device: " + why.reason;
        return why;
    }
    OutputPipe output, errors;
    if (!output.open() || !errors.open())
        return host::lastSystemFailure();
    InheritedHandles inherited({nullInput.handle(), output.write.get(), errors.write.get()});
    if (!inherited.ready())
        return host::lastSystemFailure();
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdInput = nullInput.handle();
    startup.StartupInfo.hStdOutput = output.write.get();
    startup.StartupInfo.hStdError = errors.write.get();
    startup.lpAttributeList = inherited.list();
    // No console at all, seen or not: the outputs are the pipes.
    const DWORD flags = CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | launch.environmentFlags();
    PROCESS_INFORMATION info{};
    if (!startProcess(launch.applicationName(), launch.line.data(), TRUE, flags, launch.environmentBlock(), startup,
                      info))
        return host::lastSystemFailure();
    CloseHandle(info.hThread);
    WindowsProcess process(info.hProcess);
    // The program holds the write ends now; once it (and whatever it started
    // with them) has ended, the reads reach the end.
    output.write.close();
    errors.write.close();
    CommandOutput result;
    std::thread errorsReader([&] { drain(errors, result.errors); });
    drain(output, result.output);
    errorsReader.join();
    result.status = process.wait();
    return result;
}

std::optional<std::string> desktopOpenerMissing()
{
    return std::nullopt;
}

} // namespace ozo::os
