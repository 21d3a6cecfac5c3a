#pragma once
// POSIX: a pseudo-terminal on this process's standard input for the life of
// the object, as when the program is started from a terminal; nobody types
// on it unless the test does. The old input comes back afterwards.
#include <string>

namespace ozo::testing {

class TerminalOnInput {
public:
    TerminalOnInput();
    ~TerminalOnInput();
    TerminalOnInput(const TerminalOnInput&) = delete;
    TerminalOnInput& operator=(const TerminalOnInput&) = delete;

    // Whether the terminal is in place.
    bool ready() const { return m_ready; }
    // Types a line on the terminal, as a player at the keyboard would; false
    // when it could not be written.
    bool type(const std::string& line);

private:
    int m_master = -1;
    int m_savedInput = -1;
    bool m_ready = false;
};

} // namespace ozo::testing
