/*
 * Opens a pseudo-terminal pair and duplicates its slave side onto standard input, so that lines
 * written to the master side arrive as typed input.
 */
#include "support/TerminalOnInput.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace ozo::testing {

TerminalOnInput::TerminalOnInput()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // Any failed step returns early with ready false and standard input untouched; the destructor
    // still closes the master.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return;
    const char* name = ::ptsname(m_master);
    const int slave = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0)
        return;
    m_savedInput = ::dup(STDIN_FILENO);
    // The slave is closed after dup2 because standard input now holds it.
    m_ready = m_savedInput >= 0 && ::dup2(slave, STDIN_FILENO) == STDIN_FILENO;
    ::close(slave);
}

TerminalOnInput::~TerminalOnInput()
{
    if (m_savedInput >= 0) {
        ::dup2(m_savedInput, STDIN_FILENO);
        ::close(m_savedInput);
    }
    if (m_master >= 0)
        ::close(m_master);
}

bool TerminalOnInput::type(const std::string& line)
{
    const std::string text = line + "\n";
    return ::write(m_master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

} // namespace ozo::testing
