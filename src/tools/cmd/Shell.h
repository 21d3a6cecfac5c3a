#pragma once
// The interpreter: runs command lines and batch files with the built-in
// commands, and starts every other program through the program look-up
// (never through a shell).
#include "tools/cmd/Expansion.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::cmd {

// The status of a command whose program is not known, as on Windows.
inline constexpr int unknownProgramStatus = 9009;

// The exit status of this process for an interpreter status. A process
// status holds 0 to 255: the status of an unknown program (9009) becomes
// unknownProgramExitStatus, the usual status of a command that is not found;
// any other status outside 0 to 255 becomes outOfRangeExitStatus, so that a
// failure never reads as success.
inline constexpr int unknownProgramExitStatus = 127;
inline constexpr int outOfRangeExitStatus = 255;
int processExitStatus(int status);

class Shell {
public:
    // The application folder is where bare program names are looked up first.
    explicit Shell(std::string applicationFolder);

    // Runs the command that followed /c (percent references in it are
    // expanded first) and gives the status to end with.
    int runCommandLine(std::string_view commandLine);

    // Runs one line: commands chained with &, && or ||. Gives the status of
    // the last command that ran.
    int runLine(std::string_view line);

    // Runs a batch file with the argument text that followed its name.
    int runBatch(const std::string& path, std::string_view arguments);


private:
    struct Batch {
        BatchReferences references;
        std::vector<std::string> lines;
        std::size_t next = 0;
        std::optional<std::string> jumpTo; // a goto waiting to be carried out
        bool ended = false;                // exit /b, or control passed to another batch file
    };

    int runCommand(std::string_view command);
    int runIf(std::string_view condition);
    int runBuiltin(const std::string& name, std::string_view arguments, bool* setsErrorLevel);
    int runProgram(std::string_view commandText);
    int echoCommand(std::string_view arguments);
    int exitCommand(std::string_view arguments);
    int gotoCommand(std::string_view arguments);
    int callCommand(std::string_view arguments);
    int setCommand(std::string_view arguments);

    // True when the rest of the current line must not run: the interpreter
    // or the batch file is ending, or a goto is pending.
    bool interrupted() const;
    Batch* currentBatch() { return m_batches.empty() ? nullptr : m_batches.back(); }

    std::string m_applicationFolder;
    std::vector<Batch*> m_batches;
    int m_errorLevel = 0;
    bool m_echoOn = true;
    bool m_exiting = false;
    bool m_calling = false;
};

} // namespace ozo::cmd
