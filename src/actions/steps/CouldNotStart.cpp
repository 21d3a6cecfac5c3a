/*
 * Turns a command line into the program name that messages show, and builds the "Could not start"
 * line from that name and the system's reason; couldNotStartMessage puts a handler's sentence
 * above that line.
 */
#include "actions/steps/CouldNotStart.h"

namespace ozo::steps {

std::string programOf(std::string_view commandLine)
{
    std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    // A quoted program runs to the next double quote, or to the end when none closes it: for `  "a
    // b" c`, begin is 2, close is 6 and the length 6-2-1 is 3, giving a b.
    if (commandLine[begin] == '"') {
        const std::size_t close = commandLine.find('"', begin + 1);
        return std::string(commandLine.substr(begin + 1, close == std::string_view::npos ? close : close - begin - 1));
    }
    const std::size_t end = commandLine.find_first_of(" \t", begin);
    return std::string(commandLine.substr(begin, end == std::string_view::npos ? end : end - begin));
}

std::string recordedProgramOf(std::string_view commandLine)
{
    const std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin != std::string_view::npos && commandLine[begin] == '"')
        return programOf(commandLine);
    // Unquoted, inner blanks stay and only the ends are trimmed: "  /opt/my tool/run " gives
    // /opt/my tool/run.
    const std::size_t end = commandLine.find_last_not_of(" \t");
    return begin == std::string_view::npos ? std::string() : std::string(commandLine.substr(begin, end - begin + 1));
}

std::string couldNotStartLine(const std::string& program, const Failure& why)
{
    std::string reason = why.reason;
    // Trailing dots, blanks and line ends go so the line ends in exactly one dot: "Access is
    // denied.\r\n" ends as "Access is denied.".
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\n'
                               || reason.back() == '\r'))
        reason.pop_back();
    if (reason.empty())
        reason = "no reason was given";
    return "Could not start \"" + program + "\": " + reason + ".";
}

std::string couldNotStartMessage(const std::string& sentence, const std::string& program, const Failure& why)
{
    return sentence + "\n" + couldNotStartLine(program, why);
}

} // namespace ozo::steps
