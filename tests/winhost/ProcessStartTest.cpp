// Starting command lines on Windows: exit statuses, the window style that
// reaches the started program, the command line handed over whole, and how
// the program of a line is found (the application folder first, a quoted
// first part, an unquoted path with blanks tried prefix by prefix).
#include "winhost/WinHost.h"

#include "core/MapCommands.h"
#include "platform/os/Process.h"
#include "platform/SystemPlatform.h"

#include <windows.h>

using namespace ozo;
using namespace ozo::winhost;

namespace {

struct ProcessStart : WinHostTest {
    std::optional<ScratchFolder> scratch;
    std::string probe; // a copy of the probe in a folder with a blank

    void SetUp() override
    {
        WinHostTest::SetUp();
        scratch.emplace(temporaryFolder());
        probe = *scratch / "My Tools\\probe.exe";
        copyFile(builtFile("ozo_probe.exe"), probe);
    }
};

} // namespace

TEST_F(ProcessStart, ExitStatusIsTheProgramsOwn)
{
    struct Case {
        std::string line;
        const char* probeExit;
        int status;
    };
    const Case cases[] = {
        {"cmd /c exit 0", nullptr, 0},
        {"cmd /c exit 3", nullptr, 3},
        {"cmd /c copy \"" + (*scratch / "no such.map") + "\" \"" + scratch->path() + "\\\" /Y", nullptr, 1},
        {"\"" + probe + "\"", "7", 7},
        {"\"" + probe + "\"", "0", 0},
    };
    for (const auto& c : cases) {
        setEnvironment("OZO_PROBE_EXIT", c.probeExit);
        for (WindowStyle style : {WindowStyle::Hidden, WindowStyle::NormalFocus, WindowStyle::MinimizedFocus}) {
            auto status = runCommandLine(c.line, style);
            ASSERT_TRUE(status) << c.line << ": " << status.reason();
            EXPECT_EQ(*status, c.status) << c.line << " with style " << static_cast<int>(style);
        }
    }
}

TEST_F(ProcessStart, PollTellsNothingWhileTheProgramRunsAndTheStatusAfter)
{
    const std::string gate = *scratch / "gate";
    setEnvironment("OZO_PROBE_WAIT_FOR", gate.c_str());
    setEnvironment("OZO_PROBE_EXIT", "5");
    os::StartOptions options;
    options.style = WindowStyle::Hidden;
    options.waited = true;
    auto process = os::startCommandLine("\"" + probe + "\"", options);
    ASSERT_TRUE(process);
    Sleep(200);
    EXPECT_FALSE((*process)->poll()) << "the probe waits for the gate";
    writeFile(gate, "open");
    EXPECT_EQ((*process)->wait(), 5);
    EXPECT_EQ((*process)->poll(), 5);
}

TEST_F(ProcessStart, TheWindowStyleReachesTheProgram)
{
    const std::pair<WindowStyle, int> cases[] = {
        {WindowStyle::Hidden, SW_HIDE},
        {WindowStyle::NormalFocus, SW_SHOWNORMAL},
        {WindowStyle::MinimizedFocus, SW_SHOWMINIMIZED},
    };
    for (const auto& [style, show] : cases) {
        DeleteFileA((probe + ".txt").c_str());
        ASSERT_EQ(exitStatusOf("\"" + probe + "\"", style), 0);
        auto report = probeReport(probe);
        ASSERT_TRUE(report);
        EXPECT_EQ((*report)["show"], std::to_string(show)) << "style " << static_cast<int>(style);
    }
}

TEST_F(ProcessStart, TheProgramReceivesTheWholeLineUnchanged)
{
    // A recorded hex editor with a blank in its path, given a map path with
    // blanks: the line as the handler builds it.
    const std::string line = hexEditorCommand(probe, "C:\\Games\\My Halo\\maps\\blood gulch.map");
    ASSERT_EQ(exitStatusOf(line, WindowStyle::NormalFocus), 0);
    auto report = probeReport(probe);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["line"], line);
    EXPECT_EQ((*report)["module"], probe);

    DeleteFileA((probe + ".txt").c_str());
    const std::string odd = "\"" + probe + "\" copy \"a b.map\" x>y /Y  two  blanks";
    ASSERT_EQ(exitStatusOf(odd, WindowStyle::Hidden), 0);
    report = probeReport(probe);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["line"], odd) << "nothing is split, re-quoted or redirected";
    EXPECT_EQ((*report)["args"], "copy|a b.map|x>y|/Y|two|blanks|");
}

TEST_F(ProcessStart, AMissingProgramCannotBeStarted)
{
    const std::string missing = *scratch / "no such program.exe";
    const std::string lines[] = {
        missing,
        std::string(1, '"').append(missing).append("\" arg"),
        "ozo-no-such-program-anywhere",
        "",
    };
    for (const auto& line : lines) {
        auto status = runCommandLine(line, WindowStyle::NormalFocus);
        ASSERT_FALSE(status) << line;
        EXPECT_FALSE(status.reason().empty()) << line;
    }
    TestPlatform platform(scratch->path());
    auto started = platform.runCommand("ozo-no-such-program-anywhere", WindowStyle::Hidden);
    ASSERT_FALSE(started);
    EXPECT_FALSE(started.reason().empty()) << "the platform passes the reason on";
}

TEST_F(ProcessStart, ABareNameIsFoundInTheApplicationFolderFirst)
{
    const std::string application = *scratch / "Halo\\ozo";
    const std::string current = *scratch / "current";
    const std::string inApplication = pathIn(application, "tool.exe");
    const std::string inCurrent = pathIn(current, "tool.exe");
    copyFile(builtFile("ozo_probe.exe"), inApplication);
    copyFile(builtFile("ozo_probe.exe"), inCurrent);
    ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));

    TestPlatform platform(application);
    for (const char* line : {"tool a b", "TOOL a b", "\"tool\" a b", "tool.exe a b"}) {
        DeleteFileA((inApplication + ".txt").c_str());
        auto command = platform.runCommand(line, WindowStyle::Hidden, true);
        ASSERT_TRUE(command) << line << ": " << command.reason();
        EXPECT_EQ((*command)->wait(), 0);
        auto report = probeReport(inApplication);
        ASSERT_TRUE(report) << line;
        EXPECT_EQ((*report)["line"], line) << "the line is handed over as it was";
        EXPECT_EQ((*report)["cwd"], current);
        EXPECT_FALSE(fileExists(inCurrent + ".txt")) << line;
    }

    // Without it there, the usual look-up finds the one in the current folder.
    DeleteFileA(inApplication.c_str());
    auto command = platform.runCommand("tool a b", WindowStyle::Hidden, true);
    ASSERT_TRUE(command) << command.reason();
    EXPECT_EQ((*command)->wait(), 0);
    EXPECT_TRUE(probeReport(inCurrent));
}

TEST_F(ProcessStart, ABatchFileNamedBareRunsFromTheApplicationFolder)
{
    const std::string application = *scratch / "Halo\\ozo";
    writeFile(pathIn(application, "note.bat"), "@echo off\r\necho %1> \"%~dp0note.txt\"\r\nexit /b 4\r\n");
    ASSERT_TRUE(SetCurrentDirectoryA(scratch->path().c_str()));
    EXPECT_EQ(exitStatusOf("note.bat hello", WindowStyle::Hidden, application), 4);
    EXPECT_EQ(readFile(pathIn(application, "note.txt")).value_or(""), "hello\r\n");
}

TEST_F(ProcessStart, AnUnquotedPathWithBlanksIsTriedPrefixByPrefix)
{
    // (Windows hands such a line over as it is; Wine puts quotes round the
    // program part it found, so the tests compare the arguments.)
    const std::string hexed = *scratch / "Program Files\\Hex Ed\\hexed.exe";
    copyFile(builtFile("ozo_probe.exe"), hexed);
    const std::string line = hexed + " first second";
    ASSERT_EQ(exitStatusOf(line, WindowStyle::NormalFocus), 0);
    auto report = probeReport(hexed);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["args"], "first|second|");

    // A shorter prefix that names a program wins ("...\\Program" with ".exe"
    // appended), and the rest of the path becomes its arguments: why the
    // program quotes the paths it builds itself.
    const std::string shorter = *scratch / "Program.exe";
    copyFile(builtFile("ozo_probe.exe"), shorter);
    DeleteFileA((hexed + ".txt").c_str());
    ASSERT_EQ(exitStatusOf(line, WindowStyle::NormalFocus), 0);
    report = probeReport(shorter);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["args"], "Files\\Hex|Ed\\hexed.exe|first|second|");
    EXPECT_FALSE(fileExists(hexed + ".txt"));

    // Quoted, the whole path is the program.
    DeleteFileA((shorter + ".txt").c_str());
    ASSERT_EQ(exitStatusOf("\"" + hexed + "\" first", WindowStyle::NormalFocus), 0);
    report = probeReport(hexed);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["args"], "first|");
    EXPECT_FALSE(fileExists(shorter + ".txt"));
}

TEST_F(ProcessStart, OnlyAVisibleConsoleNobodyWaitsForKeepsItsOwnInput)
{
    // A waited tool, or one in a console that nobody sees, is handed the
    // null device as its input, so that it refuses instead of waiting for an
    // answer; a visible console that nobody waits for is the program's own,
    // to type in (without a display, Wine gives such a console no keyboard
    // either, so only the handing over is checked there).
    struct Case {
        bool throughInterpreter;
        WindowStyle style;
        bool waited;
        bool nullInput;
    };
    const Case cases[] = {
        {false, WindowStyle::Hidden, true, true},
        {false, WindowStyle::NormalFocus, true, true},
        {false, WindowStyle::MinimizedFocus, true, true},
        {true, WindowStyle::Hidden, true, true},
        {true, WindowStyle::NormalFocus, true, true},
        {false, WindowStyle::Hidden, false, true},
        {false, WindowStyle::NormalFocus, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.throughInterpreter ? "cmd /c, " : "") + "style "
                     + std::to_string(static_cast<int>(c.style)) + (c.waited ? ", waited" : ", not waited"));
        DeleteFileA((probe + ".txt").c_str());
        os::StartOptions options;
        options.style = c.style;
        options.waited = c.waited;
        const std::string line = (c.throughInterpreter ? "cmd /c \"\"" + probe + "\"\"" : "\"" + probe + "\"");
        auto process = os::startCommandLine(line, options);
        ASSERT_TRUE(process) << process.reason();
        EXPECT_EQ((*process)->wait(), 0);
        auto report = probeReport(probe);
        ASSERT_TRUE(report);
        if (c.nullInput) {
            EXPECT_EQ((*report)["input"], "character device");
            if (!c.throughInterpreter) { // cmd.exe hands its own handles on
                EXPECT_EQ((*report)["stdhandles"], "1");
            }
        } else {
            EXPECT_EQ((*report)["stdhandles"], "0") << "its console's own input";
        }
    }
}
