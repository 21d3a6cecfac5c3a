#pragma once
// The tools' console: terminal checks, the percentage shown while working,
// the question asked when a validation block does not match, and the
// one-line error.
#include "core/PpfTools.h"

#include <cstdint>
#include <string>

namespace ozo::ppf {

// Shows "<label> 42%" on one line of stdout when stdout is a terminal;
// prints nothing otherwise.
class Progress {
public:
    explicit Progress(std::string label);
    ~Progress();
    void update(std::uint64_t done, std::uint64_t total);
    // Ends the line (before any other output).
    void finish();

private:
    std::string m_label;
    bool m_enabled;
    bool m_open = false;
    int m_shown = -1;
};

// Asks "<concern>. Go on anyway? (y/n)" on the terminal and reads the answer
// from stdin: true for y or yes.
bool askToGoOn(const std::string& concern);

// "<program>: <message>" on stderr, one line.
void printError(const char* program, const std::string& message);

// The exit status of a step's result (exitStatus in core/PpfTools.h), after
// printing its reason when it failed.
int finishWith(const char* program, const Result<>& result);

// Runs a tool's work; memory running out or any other exception ends it with
// a one-line error and the file-error status.
int runGuarded(const char* program, int (*run)(int, char**), int argc, char** argv);

} // namespace ozo::ppf
