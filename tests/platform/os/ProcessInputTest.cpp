// What a started command reads and where it runs, through real processes:
// the test puts a terminal (a pseudo-terminal that nobody types on) on its
// own standard input, as when the program is started from a terminal, and a
// probe script reports what it sees.
#include "platform/os/Process.h"
#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"
#include "support/TempFolder.h"
#include "support/TerminalOnInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace ozo;
using namespace ozo::testing;

namespace {

// Writes "<folder>/report" once whole: whether its input is a terminal, what
// reading a line from it gives, its process id and its session id.
constexpr const char* probeScript = R"sh(report="$(dirname "$0")/report"
{
  if [ -t 0 ]; then echo "input: terminal"; else echo "input: no terminal"; fi
  if IFS= read -r line; then echo "read: $line"; else echo "read: end of input"; fi
  echo "pid: $$"
  echo "session: $(cut -d' ' -f6 /proc/$$/stat)"
} > "$report.part"
mv "$report.part" "$report"
)sh";

std::string reportLine(const std::string& report, const std::string& key)
{
    const std::string prefix = key + ": ";
    const std::size_t at = report.find(prefix);
    if (at == std::string::npos)
        return {};
    const std::size_t end = report.find('\n', at);
    return report.substr(at + prefix.size(), end - at - prefix.size());
}

struct ProcessInput : ::testing::Test {
    TempFolder t;
    std::string app;
    TerminalOnInput terminal;

    void SetUp() override
    {
        ASSERT_TRUE(terminal.ready()) << "no pseudo-terminal";
        app = t / "ozo";
        t.script("ozo/probe", probeScript);
        installCompanion("cmd", app);
    }

    // Waits for the command; when it is still running after a few seconds it
    // is waiting on the terminal: the test types a line so that it ends, and
    // says so.
    bool endsWithoutTyping(CommandHandle& command)
    {
        std::atomic<bool> done{false};
        std::thread waiter([&] {
            command.wait();
            done = true;
        });
        bool typed = false;
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            typed = true;
            EXPECT_TRUE(terminal.type("typed by the test"));
        }
        waiter.join();
        return !typed;
    }
};

} // namespace

TEST_F(ProcessInput, AWaitedCommandReadsTheNullDeviceNotTheProgramsTerminal)
{
    // Directly, and through the interpreter as the PPF and copy steps run
    // their tools ("cmd /c ApplyPPF3 ...").
    for (const char* line : {"probe", "cmd /c probe"}) {
        for (WindowStyle style : {WindowStyle::Hidden, WindowStyle::NormalFocus}) {
            SCOPED_TRACE(line);
            std::filesystem::remove(t / "ozo/report");
            RecordingPlatform platform(app);
            auto command = platform.runCommand(line, style, true);
            ASSERT_TRUE(command) << command.reason();
            EXPECT_TRUE(endsWithoutTyping(**command)) << "the command waited for an answer on the terminal";
            const std::string report = t.read("ozo/report");
            EXPECT_EQ(reportLine(report, "input"), "no terminal");
            EXPECT_EQ(reportLine(report, "read"), "end of input");
        }
    }
}

TEST_F(ProcessInput, ACommandNobodyWaitsForRunsInASessionOfItsOwn)
{
    RecordingPlatform platform(app);
    auto command = platform.runCommand("probe", WindowStyle::Hidden);
    ASSERT_TRUE(command) << command.reason();
    EXPECT_TRUE(endsWithoutTyping(**command));
    const std::string report = t.read("ozo/report");
    EXPECT_EQ(reportLine(report, "input"), "no terminal");
    const std::string pid = reportLine(report, "pid");
    ASSERT_FALSE(pid.empty()) << report;
    EXPECT_EQ(reportLine(report, "session"), pid) << "it leads a session of its own";
    EXPECT_NE(reportLine(report, "session"), std::to_string(::getsid(0)));
}

TEST_F(ProcessInput, AWaitedCommandStaysInTheCallersSession)
{
    // The interpreter waits for the programs of a batch file: they stay with
    // it, so that closing its terminal window ends them with it.
    RecordingPlatform platform(app);
    auto command = platform.runCommand("probe", WindowStyle::Hidden, true);
    ASSERT_TRUE(command) << command.reason();
    EXPECT_TRUE(endsWithoutTyping(**command));
    EXPECT_EQ(reportLine(t.read("ozo/report"), "session"), std::to_string(::getsid(0)));
}

TEST_F(ProcessInput, TheInterpreterHandsItsOwnInputOnToTheProgramsItRuns)
{
    // The interpreter in a terminal window of its own: a tool that a batch
    // file runs may ask there, as in a console.
    os::StartOptions options;
    options.waited = true;
    options.sharesInput = true;
    options.applicationFolder = app;
    auto process = os::startCommandLine("cmd /c probe", options);
    ASSERT_TRUE(process) << process.reason();
    ASSERT_TRUE(terminal.type("y"));
    EXPECT_EQ((*process)->wait(), 0);
    const std::string report = t.read("ozo/report");
    EXPECT_EQ(reportLine(report, "input"), "terminal");
    EXPECT_EQ(reportLine(report, "read"), "y");
}
