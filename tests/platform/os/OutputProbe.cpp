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
//   sorted       (Windows) writes "sorted" when the environment block is in
//                the order Windows keeps it (by name, without regard to
//                case), else the first name out of order
//   cwd          writes its current folder to the output
//   fds          (POSIX) writes the numbers of its open file descriptors above
//                2, each followed by a blank ("n/a" on Windows)
//   sleep MS     waits MS milliseconds
//   into FILE    writes what the next "out"s and "env"s write into FILE instead
//   handle H     (Windows) writes "open" when H (a number) is a handle of this
//                process, "closed" when it is not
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

std::string variablesNamed(const std::string& name)
{
    std::string found;
    auto look = [&](const std::string& entry) {
        const std::size_t equals = entry.find('=', 1);
        if (equals != std::string::npos && sameName(entry.substr(0, equals), name))
            found += entry + "\n";
    };
#ifdef _WIN32
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
            const int length = static_cast<int>(std::wcslen(entry));
            std::string narrow(WideCharToMultiByte(CP_ACP, 0, entry, length, nullptr, 0, nullptr, nullptr), '\0');
            WideCharToMultiByte(CP_ACP, 0, entry, length, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                                nullptr);
            look(narrow);
        }
        FreeEnvironmentStringsW(block);
    }
#else
    for (char** entry = environ; entry && *entry; ++entry)
        look(*entry);
#endif
    return found;
}

std::string environmentOrder()
{
#ifdef _WIN32
    std::wstring previous, outOfOrder;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry && outOfOrder.empty(); entry += std::wcslen(entry) + 1) {
            const std::wstring text(entry);
            const std::wstring name = text.substr(0, text.find(L'=', 1));
            if (!previous.empty()
                && CompareStringOrdinal(previous.data(), static_cast<int>(previous.size()), name.data(),
                                        static_cast<int>(name.size()), TRUE)
                    == CSTR_GREATER_THAN)
                outOfOrder = name;
            previous = name;
        }
        FreeEnvironmentStringsW(block);
    }
    return outOfOrder.empty() ? "sorted" : std::string(outOfOrder.begin(), outOfOrder.end());
#else
    return "n/a";
#endif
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
        } else if (op == "sorted") {
            --i;
            write(target, environmentOrder());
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
            DWORD flags = 0;
            const auto handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(value.c_str(), nullptr, 10)));
            write(target, GetHandleInformation(handle, &flags) ? "open" : "closed");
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
