// A stand-in Windows program for the tests (the game, a tool, a CE program):
// it writes how it was started into "<its own path>.txt": its own path, its
// working folder, its command line as it received it, its arguments as the
// C runtime splits them (each followed by "|"), the window style it was
// asked to show, what its standard input is ("console", "character device"
// such as the null device, "pipe", "file" or "none") and whether its starter
// handed it its standard handles ("stdhandles", 1 or 0). It ends with the status in OZO_PROBE_EXIT (0 when
// unset), after the file named by OZO_PROBE_WAIT_FOR exists (when set).
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string moduleFileName()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string currentFolder()
{
    std::string folder(GetCurrentDirectoryA(0, nullptr), '\0');
    folder.resize(GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool done = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == bytes.size();
    CloseHandle(file);
    return done;
}

std::string inputKind()
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return "none";
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode))
        return "console";
    switch (GetFileType(input)) {
    case FILE_TYPE_CHAR: return "character device";
    case FILE_TYPE_PIPE: return "pipe";
    case FILE_TYPE_DISK: return "file";
    default: return "none";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* waitFor = std::getenv("OZO_PROBE_WAIT_FOR")) {
        for (int i = 0; i < 3000 && GetFileAttributesA(waitFor) == INVALID_FILE_ATTRIBUTES; ++i)
            Sleep(10);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    const std::string module = moduleFileName();
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(argv[i]) + "|";
    const std::string report = "module=" + module + "\r\ncwd=" + currentFolder() + "\r\nline=" + GetCommandLineA()
        + "\r\nargs=" + arguments + "\r\nshow=" + std::to_string(show) + "\r\ninput=" + inputKind()
        + "\r\nstdhandles=" + ((startup.dwFlags & STARTF_USESTDHANDLES) ? "1" : "0") + "\r\n";
    // Written under another name and then renamed, so that a reader never
    // sees half a report.
    const std::string target = module + ".txt";
    const std::string temporary = module + ".part";
    if (!writeFile(temporary, report) || !MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 101;
    const char* status = std::getenv("OZO_PROBE_EXIT");
    return status ? std::atoi(status) : 0;
}
