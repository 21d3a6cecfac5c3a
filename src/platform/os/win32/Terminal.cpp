#include "platform/os/Terminal.h"

#include <windows.h>

namespace ozo::os {

namespace {

// A console, and only a console: _isatty() also says yes for the null
// device and every other character device, so "< NUL" would look like a
// player at a keyboard.
bool isConsole(DWORD which)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

bool standardInputIsTerminal() { return isConsole(STD_INPUT_HANDLE); }

bool standardOutputIsTerminal() { return isConsole(STD_OUTPUT_HANDLE); }

} // namespace ozo::os
