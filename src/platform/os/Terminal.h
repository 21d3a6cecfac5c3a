#pragma once
// Whether a person at a keyboard is on the other end of the standard input
// or output: a console on Windows (the null device and other character
// devices do not count), a terminal on POSIX.
namespace ozo::os {

bool standardInputIsTerminal();
bool standardOutputIsTerminal();

} // namespace ozo::os
