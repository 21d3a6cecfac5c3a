// Running a program for what it writes, through real processes (the probe
// of OutputProbe.cpp): its output and errors apart, large and endless
// outputs, the null device as its input, the variables added to its
// environment (through the interpreter too), several runs at once, and the
// current folder left alone. On Windows also the environment block's order
// and the handles a started program inherits.
#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "support/WindowsFiles.h"

#include <windows.h>
#endif

using namespace ozo;

namespace {

std::string probePath()
{
#ifdef _WIN32
    return ozo::testing::testProgramFolder() + "\\os-files\\ozo_output_probe.exe";
#else
    return OZO_OUTPUT_PROBE;
#endif
}

std::string probeFolder() { return std::filesystem::path(probePath()).parent_path().string(); }

// The command interpreter: Windows' own, or the stand-in on POSIX.
std::string interpreter()
{
#ifdef _WIN32
    return "cmd";
#else
    return "\"" OZO_CMD_BINARY "\"";
#endif
}

std::string probeLine(const std::string& arguments) { return "\"" + probePath() + "\" " + arguments; }

// The probe started through the interpreter: "cmd /c <probe> arguments"
// (the probe's path has no blanks, so that it needs no quotes there).
std::string probeThroughInterpreter(const std::string& arguments)
{
    return interpreter() + " /c " + probePath() + " " + arguments;
}

// Sets or clears a variable of this process for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const char* value) : m_name(std::move(name))
    {
        if (const char* old = std::getenv(m_name.c_str()))
            m_previous = old;
        set(value);
    }
    ~ScopedVariable() { set(m_previous ? m_previous->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const char* value)
    {
#ifdef _WIN32
        _putenv_s(m_name.c_str(), value ? value : "");
#else
        if (value)
            ::setenv(m_name.c_str(), value, 1);
        else
            ::unsetenv(m_name.c_str());
#endif
    }
    std::string m_name;
    std::optional<std::string> m_previous;
};

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file name in the temporary folder for the probe's "into", removed with
// the object.
class ReportFile {
public:
    explicit ReportFile(const std::string& name)
        : m_path((std::filesystem::temp_directory_path() / ("ozo-output-" + name)).string())
    {
        std::filesystem::remove(m_path);
    }
    ~ReportFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    const std::string& path() const { return m_path; }
    std::string read() const { return readWhole(m_path); }

private:
    std::string m_path;
};

CommandOutput runProbe(const std::string& commandLine, const os::StartOptions& options = {})
{
    auto run = os::runForOutput(commandLine, options);
    EXPECT_TRUE(run) << commandLine << ": " << (run ? "" : run.reason());
    return run ? *run : CommandOutput{-1, {}, {}};
}

bool allBytesAre(const std::string& text, char c) { return text.find_first_not_of(c) == std::string::npos; }

} // namespace

TEST(RunForOutput, KeepsOutputAndErrorsApartWithTheExitStatus)
{
    struct Case {
        std::string line;
        std::string output, errors;
        int status;
    };
    const Case cases[] = {
        {probeLine("out hello err oops exit 3"), "hello", "oops", 3},
        {probeLine("err first out second err third"), "second", "firstthird", 0},
        {probeLine("out \"two words\" exit 0"), "two words", "", 0},
        {probeLine(""), "", "", 0},
        // A bare name is found in the application folder.
        {"ozo_output_probe out found exit 9", "found", "", 9},
    };
    os::StartOptions options;
    options.applicationFolder = probeFolder();
    for (const Case& c : cases) {
        const CommandOutput run = runProbe(c.line, options);
        EXPECT_EQ(run.output, c.output) << c.line;
        EXPECT_EQ(run.errors, c.errors) << c.line;
        EXPECT_EQ(run.status, c.status) << c.line;
    }
}

TEST(RunForOutput, ReadsBothOutputsAtOnceBeyondWhatAPipeHolds)
{
    // 200 KiB to each, in turns: a reader that waited for one output to end
    // before reading the other would leave the program stuck on a full pipe.
    const CommandOutput run = runProbe(probeLine("flood 204800 exit 5"));
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.output.size(), 204800u);
    EXPECT_EQ(run.errors.size(), 204800u);
    EXPECT_TRUE(allBytesAre(run.output, 'o'));
    EXPECT_TRUE(allBytesAre(run.errors, 'e'));
}

TEST(RunForOutput, KeepsAtMostTheLimitAndLetsTheProgramWriteTheRest)
{
    const std::size_t written = os::outputLimit + os::outputLimit / 2;
    const CommandOutput run = runProbe(probeLine("flood " + std::to_string(written) + " exit 4"));
    EXPECT_EQ(run.status, 4) << "the program wrote everything and ended by itself";
    EXPECT_EQ(run.output.size(), os::outputLimit);
    EXPECT_EQ(run.errors.size(), os::outputLimit);
    EXPECT_TRUE(allBytesAre(run.output, 'o'));
    EXPECT_TRUE(allBytesAre(run.errors, 'e'));
}

TEST(RunForOutput, TheProgramReadsTheNullDevice)
{
    EXPECT_EQ(runProbe(probeLine("input")).output, "input null 0");
}

TEST(RunForOutput, AMissingProgramIsAFailureWithTheSystemsReason)
{
    const std::string line = "\"" + (std::filesystem::path(probeFolder()) / "no such program.exe").string() + "\" x";
    auto run = os::runForOutput(line, {});
    ASSERT_FALSE(run);
    EXPECT_FALSE(run.reason().empty());
#ifdef _WIN32
    EXPECT_EQ(run.code(), std::error_code(ERROR_FILE_NOT_FOUND, std::system_category())) << run.reason();
#else
    EXPECT_EQ(run.code(), std::errc::no_such_file_or_directory) << run.reason();
#endif
}

TEST(RunForOutput, LeavesTheCurrentFolderAsItIsAndRunsTheProgramThere)
{
    const std::string before = std::filesystem::current_path().string();
    os::StartOptions options;
    options.applicationFolder = probeFolder();
    EXPECT_EQ(runProbe("ozo_output_probe cwd", options).output, before);
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

TEST(RunForOutput, SeveralRunsAtOnceEachGetTheirOwnOutputAndEnd)
{
    // One thread runs slow programs while another runs quick ones: each run
    // gets its own output, and a quick one ends with its program even while
    // a slow one, started meanwhile, still runs (it holds no end of the
    // quick one's pipes). A quick program has the same descriptors open
    // (POSIX) as one run alone: none of a slow run's pipes.
    using Clock = std::chrono::steady_clock;
    const std::string alone = runProbe(probeLine("fds")).output;
    auto slow = std::async(std::launch::async, [] {
        std::vector<CommandOutput> runs;
        for (int i = 0; i < 2; ++i)
            runs.push_back(runProbe(probeLine("out slow" + std::to_string(i) + " sleep 3000 err done")));
        return runs;
    });
    int quickRuns = 0;
    Clock::duration longest{};
    while (slow.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        const std::string word = "quick" + std::to_string(quickRuns++);
        const auto started = Clock::now();
        const CommandOutput run = runProbe(probeLine("out " + word + " err " + word + " fds"));
        longest = std::max(longest, Clock::now() - started);
        EXPECT_EQ(run.output, word + alone);
        EXPECT_EQ(run.errors, word);
    }
    const auto slowRuns = slow.get();
    ASSERT_EQ(slowRuns.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(slowRuns[i].output, "slow" + std::to_string(i));
        EXPECT_EQ(slowRuns[i].errors, "done");
    }
    EXPECT_GE(quickRuns, 2);
    EXPECT_LT(longest, std::chrono::milliseconds(2000)) << "a quick run waited for a slow program";
}

TEST(StartedProgramEnvironment, TheAddedVariablesReachTheProgramAndWhatItStarts)
{
    ScopedVariable existing("OZO_TEST_SHADOWED", "old");
    ScopedVariable kept("OZO_TEST_KEPT", "kept");
    os::StartOptions options;
    options.environment = {{"OZO_TEST_ADDED", "a b=c"}, {"OZO_TEST_SHADOWED", "new"}};
    const std::string report = "env OZO_TEST_ADDED env OZO_TEST_SHADOWED env OZO_TEST_KEPT";
    const std::string expected = "OZO_TEST_ADDED=a b=c\nOZO_TEST_SHADOWED=new\nOZO_TEST_KEPT=kept\n";
    for (const std::string& line : {probeLine(report), probeThroughInterpreter(report)}) {
        EXPECT_EQ(runProbe(line, options).output, expected) << line;
        // The same through a started command, which writes into a file.
        ReportFile file("environment");
        options.waited = true;
        options.style = WindowStyle::Hidden;
        const std::string into = "into \"" + file.path() + "\" " + report;
        auto process = os::startCommandLine(line == probeLine(report) ? probeLine(into) : probeThroughInterpreter(into),
                                            options);
        ASSERT_TRUE(process) << process.reason();
        EXPECT_EQ((*process)->wait(), 0);
        EXPECT_EQ(file.read(), expected) << line;
    }
    EXPECT_EQ(runProbe(probeLine(report)).output, "OZO_TEST_SHADOWED=old\nOZO_TEST_KEPT=kept\n")
        << "without added variables the program gets this process's own";
}

#ifdef _WIN32

namespace {

bool sameNameInAnyCase(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && _strnicmp(a.c_str(), b.data(), b.size()) == 0;
}

} // namespace

TEST(StartedProgramEnvironment, AVariableGivenReplacesOneOfTheSameNameInAnyCaseAndTakesItsPlaceInOrder)
{
    ScopedVariable existing("OZO_TEST_SHADOWED", "old");
    os::StartOptions options;
    options.environment = {{"zzz_ozo_last", "2"}, {"ozo_test_shadowed", "new"}, {"AAA_OZO_FIRST", "1"}};
    for (const std::string& line :
         {probeLine("env OZO_TEST_SHADOWED"), probeThroughInterpreter("env OZO_TEST_SHADOWED")})
        EXPECT_EQ(runProbe(line, options).output, "ozo_test_shadowed=new\n") << line;

    // The block is in Windows' order, by name without regard to case: each
    // variable given lies in its place among this process's own ones. (Wine
    // appends variables of its own to every program's block, out of order.)
    std::istringstream names(runProbe(probeLine("names"), options).output);
    std::vector<std::string> order;
    for (std::string name; std::getline(names, name);)
        order.push_back(name);
    auto position = [&](std::string_view name) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (sameNameInAnyCase(order[i], name))
                return static_cast<int>(i);
        ADD_FAILURE() << name << " is not in the environment";
        return -1;
    };
    const int first = position("AAA_OZO_FIRST"), shadowed = position("OZO_TEST_SHADOWED"), path = position("PATH"),
              last = position("ZZZ_OZO_LAST");
    EXPECT_LT(first, shadowed);
    EXPECT_LT(shadowed, path);
    EXPECT_LT(path, last);
}

// A pipe that this process made inheritable, as another thread's pipe is
// for a moment, does not reach the programs started meanwhile.
TEST(StartedProgramHandles, OnlyTheHandlesHandedOverAreInherited)
{
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, &inheritable, 0));
    const std::string token = "ozo-token";
    const std::string value = std::to_string(reinterpret_cast<std::uintptr_t>(read));
    auto refill = [&] {
        DWORD available = 0, written = 0;
        ASSERT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
        if (available == 0) {
            ASSERT_TRUE(WriteFile(write, token.data(), static_cast<DWORD>(token.size()), &written, nullptr));
        }
    };

    // The probe tells an inherited pipe from none: started with every
    // inheritable handle, it reads this one.
    {
        refill();
        ReportFile file("handle-control");
        std::string line = probeLine("into \"" + file.path() + "\" handle " + value);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                   &startup, &info));
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        EXPECT_EQ(file.read(), "holds " + token);
    }

    refill();
    EXPECT_EQ(runProbe(probeLine("handle " + value)).output, "closed");
    ReportFile file("handle");
    os::StartOptions options;
    options.waited = true;
    options.style = WindowStyle::Hidden;
    refill();
    auto process = os::startCommandLine(probeLine("into \"" + file.path() + "\" handle " + value), options);
    ASSERT_TRUE(process) << process.reason();
    EXPECT_EQ((*process)->wait(), 0);
    EXPECT_EQ(file.read(), "closed");
    CloseHandle(read);
    CloseHandle(write);
}

#endif
