#pragma once
// Percent expansion, the first thing the interpreter does to a line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::cmd {

// Looks up an environment variable; nothing when it is not defined.
using VariableLookup = std::function<std::optional<std::string>(std::string_view)>;

// The variables of the process environment.
std::optional<std::string> environmentVariable(std::string_view name);

// What a batch file's line may refer to.
struct BatchReferences {
    std::string path;                   // the batch file, an absolute host path (%0, %~dp0, ...)
    std::vector<std::string> arguments; // %1 to %9, as written (double quotes kept)
    std::string allArguments;           // %*
    std::string currentFolder;          // makes relative arguments absolute for %~f1, %~dp1
};

// A line of a command given with /c: %NAME% becomes the variable's value
// when it is defined and stays as written otherwise.
std::string expandCommandLine(std::string_view line, const VariableLookup& lookup);

// A line of a batch file: %% is a percent sign; %0 to %9 and %* are the
// batch file and its arguments; %~<modifiers><digit> takes an argument apart
// (f full path, d drive, p folder with its trailing separator, n name, x
// extension; no modifier: the argument without its double quotes); %NAME% is
// the variable's value, empty when it is not defined. A lone % is dropped.
std::string expandBatchLine(std::string_view line, const BatchReferences& batch, const VariableLookup& lookup);

} // namespace ozo::cmd
