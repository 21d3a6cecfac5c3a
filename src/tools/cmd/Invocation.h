#pragma once
// How the interpreter itself was started: "cmd [/d] [/q] [/s] /c <command>".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::cmd {

struct Invocation {
    enum class Kind { Run, Help, Usage };
    Kind kind = Kind::Usage;
    std::string command; // for Run: the text after /c
    std::string problem; // for Usage: what was wrong, if anything in particular
};

// Tells whether a text names a program that can be started.
using ProgramTest = std::function<bool(std::string_view)>;

// Reads the interpreter's own argument text. Switches before /c that only
// matter to an interactive Windows console are accepted and ignored.
//
// A command that starts with a double quote: as on Windows, the first and
// the last double quote of the command are taken off ("cmd /c "echo hi""
// runs echo hi, "cmd /c ""<program>" "<argument>""" runs the program), but
// not when the text in the first pair of quotes names a program: then the
// quotes stay as written, so "cmd /c "<path with blanks>.bat" "<argument>""
// keeps both whole (the Windows interpreter would cut them apart). With /s
// the first and the last quote are always taken off.
Invocation parseInvocation(std::string_view rawArguments, const ProgramTest& namesAProgram);

// The interpreter's argument text from its arguments alone, when no text was
// handed over with them (started from a shell, say). A single argument after
// /c is the command line itself, as "sh -c '...'" takes one:
// cmd /c 'copy "a b" c' runs copy "a b" c. Otherwise the arguments are joined
// as Windows quotes them.
std::string argumentTextOf(const std::vector<std::string>& arguments);

inline constexpr std::string_view usageText =
    "Usage: cmd /c <command>   runs one command line or batch file and ends with its status.";

} // namespace ozo::cmd
