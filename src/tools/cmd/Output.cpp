/*
 * Writes text to handle 1 and handle 2 with write, looping until every byte has gone out. The line
 * writers add CR LF first, so each line is handed over as one buffer.
 */
#include "tools/cmd/Output.h"

#include <cerrno>
#include <string>

#include <unistd.h>

namespace ozo::cmd {

bool writeAll(int handle, std::string_view text)
{
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        ssize_t n = ::write(handle, data, size);
        if (n < 0) {
            // An interrupted write is tried again. A short write moves on past the bytes already
            // written.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

bool writeLineTo(int handle, std::string_view text)
{
    std::string line(text);
    line += lineEnd;
    return writeAll(handle, line);
}

} // namespace

bool writeOutput(std::string_view text) { return writeAll(1, text); }
bool writeOutputLine(std::string_view text) { return writeLineTo(1, text); }
bool writeErrorLine(std::string_view text) { return writeLineTo(2, text); }

} // namespace ozo::cmd
