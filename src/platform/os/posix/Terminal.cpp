/*
 * Reports, through isatty, whether standard input or output is a terminal.
 */
#include "platform/os/Terminal.h"

#include <unistd.h>

namespace ozo::os {

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

} // namespace ozo::os
