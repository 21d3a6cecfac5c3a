// A small program for the tests of running a program for its output, on
// POSIX and on Windows alike. It does what its arguments say, in order:
//   out TEXT     writes TEXT to its standard output
//   err TEXT     writes TEXT to its standard error
//   flood N      writes N bytes to each output, in turns of 4 KiB: 'o' to the
//                output, 'e' to the errors
//   input        reads its standard input to the end and writes
//                "input <kind> <bytes read>" to the output; the kind is "null"
//                for the null device, "other" for anything else
//   env NAME     writes each variable whose name is NAME in any case, as
//                "name=value" and a line end, to the output (nothing when
//                there is none)
//   names        writes the names of its environment, in the order of the
//                block, each followed by a line end
//   cwd          writes its current folder to the output
//   fds          (POSIX) writes the numbers of its open file descriptors above
//                2, each followed by a blank ("n/a" on Windows)
//   sleep MS     waits MS milliseconds
//   into FILE    writes what the next "out"s and "env"s write into FILE instead
//   handle H     (Windows) H (a number) names the read end of a pipe that
//                holds a few bytes: writes "holds <those bytes>" when it is
//                such a pipe in this process, "closed" when it is not
//   exit N       ends at once with the status N
// It ends with status 0 after its last argument.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

std::FILE* target = stdout;

void write(std::FILE* to, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

std::string inputKind()
{
#ifdef _WIN32
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input && input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_CHAR && !GetConsoleMode(input, &mode))
        return "null";
    return "other";
#else
    struct stat in{}, null{};
    if (::fstat(STDIN_FILENO, &in) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode)
        && in.st_rdev == null.st_rdev)
        return "null";
    return "other";
#endif
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Calls `visit` with each "NAME=value" of the environment, in its order.
template <class Visit>
void forEachVariable(Visit visit)
{
#ifdef _WIN32
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
            const int length = static_cast<int>(std::wcslen(entry));
            std::string narrow(WideCharToMultiByte(CP_ACP, 0, entry, length, nullptr, 0, nullptr, nullptr), '\0');
            WideCharToMultiByte(CP_ACP, 0, entry, length, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                                nullptr);
            visit(narrow);
        }
        FreeEnvironmentStringsW(block);
    }
#else
    for (char** entry = environ; entry && *entry; ++entry)
        visit(std::string(*entry));
#endif
}

std::string variablesNamed(const std::string& name)
{
    std::string found;
    forEachVariable([&](const std::string& entry) {
        const std::size_t equals = entry.find('=', 1);
        if (equals != std::string::npos && sameName(entry.substr(0, equals), name))
            found += entry + "\n";
    });
    return found;
}

// The names of the environment, in the order of its block, each followed by
// a line end.
std::string environmentNames()
{
    std::string names;
    forEachVariable([&](const std::string& entry) { names += entry.substr(0, entry.find('=', 1)) + "\n"; });
    return names;
}

std::string openDescriptors()
{
#ifdef _WIN32
    return "n/a";
#else
    // The listing's own descriptor is among them, the same in every run.
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int number = std::atoi(entry.path().filename().string().c_str());
        if (number > 2)
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (int number : numbers)
        text += std::to_string(number) + " ";
    return text;
#endif
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string op = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        ++i;
        if (op == "out") {
            write(target, value);
        } else if (op == "err") {
            write(stderr, value);
        } else if (op == "flood") {
            const long long total = std::atoll(value.c_str());
            const std::string o(4096, 'o'), e(4096, 'e');
            for (long long done = 0; done < total; done += 4096) {
                const auto n = static_cast<std::size_t>(std::min<long long>(4096, total - done));
                write(stdout, o.substr(0, n));
                write(stderr, e.substr(0, n));
            }
        } else if (op == "input") {
            --i;
            const std::string kind = inputKind();
            char buffer[4096];
            std::size_t read = 0, n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
                read += n;
            write(target, "input " + kind + " " + std::to_string(read));
        } else if (op == "env") {
            write(target, variablesNamed(value));
        } else if (op == "names") {
            --i;
            write(target, environmentNames());
        } else if (op == "cwd") {
            --i;
            write(target, std::filesystem::current_path().string());
        } else if (op == "fds") {
            --i;
            write(target, openDescriptors());
        } else if (op == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value.c_str())));
        } else if (op == "into") {
            target = std::fopen(value.c_str(), "wb");
            if (!target)
                return 100;
        } else if (op == "handle") {
#ifdef _WIN32
            const auto handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(value.c_str(), nullptr, 10)));
            char bytes[64];
            DWORD available = 0, read = 0;
            if (PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) && available > 0
                && ReadFile(handle, bytes, std::min<DWORD>(available, sizeof bytes), &read, nullptr))
                write(target, "holds " + std::string(bytes, read));
            else
                write(target, "closed");
#else
            return 102;
#endif
        } else if (op == "exit") {
            if (target != stdout)
                std::fclose(target);
            return std::atoi(value.c_str());
        } else {
            write(stderr, "unknown: " + op);
            return 101;
        }
    }
    if (target != stdout)
        std::fclose(target);
    return 0;
}
