#pragma once
// Finding the program that a Windows-style command line names, on POSIX.
//
// The first part of the line names the program: the text in double quotes
// when the line starts with one, otherwise the line is tried prefix by prefix
// (up to the first blank, up to the next, ...) and the first prefix that names
// a program wins. A name without a folder is looked up in the application
// folder, the current folder, the system folders and then the search path;
// names compare without regard to case and no extension is appended.
//
// What counts as a program: a regular file with its execute bit; a .bat (run
// by the interpreter stand-in as "cmd /c <path> <arguments>", the path quoted
// by quoteIfSpecial; a path holding a double quote or a percent sign cannot
// run); a .exe or .com (run through wine when it is installed). explorer.exe
// and notepad map to the desktop's opener and text editor (explorer.exe
// opens the rest of its line less one pair of surrounding double quotes);
// wscript is the one on the search path, else "wine wscript".
#include "core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::os {

struct LookupContext {
    std::string applicationFolder; // may be empty
    std::string currentFolder;     // empty: the process's own
    std::string searchPath;        // the PATH; empty: the process's own
};

struct LaunchPlan {
    std::string program;                // path of the executable to run
    std::vector<std::string> arguments; // its arguments (without the program)
    std::string rawArguments;           // the argument text as the line gave it
    bool console = false;               // a console program (interpreter, batch file, tool)
};

// The environment variable through which a started program receives its
// argument text unsplit, as Windows hands every program its command line.
inline constexpr const char* rawArgumentsVariable = "OZO_RAW_ARGUMENTS";

// The argument text of this process as its starter wrote it, when the
// environment carries one that agrees with argv; otherwise argv joined with
// the Windows quoting rules.
std::string rawArgumentsOfThisProcess(int argc, char** argv);

// The plan for a command line; a failure when no program can be found
// (its code then is std::errc::no_such_file_or_directory) or the program
// found cannot be started here.
Result<LaunchPlan> planCommandLine(std::string_view commandLine, const LookupContext& context);

// The path of an executable file with this name in the search path folders.
std::optional<std::string> findOnSearchPath(std::string_view name, std::string_view searchPath = {});

} // namespace ozo::os
