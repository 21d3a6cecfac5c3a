/*
 * Reads the interpreter's own switches up to /c and gives the command text to run, taking off its
 * outer quotes when the rules in the header call for it. argumentTextOf rebuilds that switch text
 * from separate arguments when no text was handed over. parseInvocation then walks the text one
 * switch at a time. The first of /c, /?, /k, an unknown switch or the end of the text decides the
 * Invocation's kind.
 */
#include "tools/cmd/Invocation.h"

#include "tools/cmd/CommandText.h"

#include "core/PathStyle.h"
#include "core/Quoting.h"

namespace ozo::cmd {

namespace {

std::string stripOuterQuotes(std::string_view command)
{
    std::string text(command);
    std::size_t first = text.find('"');
    std::size_t last = text.rfind('"');
    if (first == std::string::npos || first == last)
        return text;
    // The last quote is erased first so that the index of the first one still points at it. For
    // example, "a" "b" with its quotes becomes a" "b.
    text.erase(last, 1);
    text.erase(first, 1);
    return text;
}

} // namespace

std::string argumentTextOf(const std::vector<std::string>& arguments)
{
    std::size_t c = 0;
    // Counts the switches before /c. The count stops at /c, at an empty argument or at an argument
    // that does not start with "/".
    while (c < arguments.size() && asciiLower(arguments[c]) != "/c" && !arguments[c].empty() && arguments[c][0] == '/')
        ++c;
    // Only exactly one argument after /c is kept as written. {"/d","/c","copy a b"} gives /d /c
    // copy a b, while {"/c","echo","hi"} is joined whole, the Windows way.
    if (c + 2 != arguments.size() || asciiLower(arguments[c]) != "/c")
        return joinWindowsArguments(arguments);
    const std::vector<std::string> switches(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(c) + 1);
    return joinWindowsArguments(switches) + " " + arguments.back();
}

Invocation parseInvocation(std::string_view raw, const ProgramTest& namesAProgram)
{
    Invocation invocation;
    bool stripQuotes = false;
    std::size_t position = 0;
    for (;;) {
        position = skipBlanks(raw, position);
        // Running out of text before /c or /? gives Usage with no problem text.
        if (position >= raw.size()) {
            invocation.kind = Invocation::Kind::Usage;
            return invocation;
        }
        std::size_t end = position;
        while (end < raw.size() && !isBlank(raw[end]))
            ++end;
        const std::string option = asciiLower(raw.substr(position, end - position));
        if (option == "/c") {
            std::string_view command = raw.substr(skipBlanks(raw, end));
            // With /s the flag is already set and the quotes come off without this test.
            if (!stripQuotes && !command.empty() && command.front() == '"') {
                std::size_t close = command.find('"', 1);
                // The pair's text starts after the opening quote, so its length is close - 1.
                // Without a closing quote it runs to the end. For "echo hi" it is echo hi.
                std::string_view quoted = command.substr(1, close == std::string_view::npos ? close : close - 1);
                // An empty pair ("") always has its quotes taken off.
                stripQuotes = quoted.empty() || !namesAProgram(quoted);
            }
            invocation.kind = Invocation::Kind::Run;
            invocation.command = stripQuotes ? stripOuterQuotes(command) : std::string(command);
            return invocation;
        }
        if (option == "/?") {
            invocation.kind = Invocation::Kind::Help;
            return invocation;
        }
        if (option == "/s") {
            stripQuotes = true;
        } else if (option == "/k") {
            invocation.problem = "cmd /k (an interactive console) is not provided.";
            return invocation;
        } else if (option == "/d" || option == "/q" || option == "/a" || option == "/u"
                   || option.rfind("/e:", 0) == 0 || option.rfind("/v:", 0) == 0 || option.rfind("/f:", 0) == 0
                   || option.rfind("/t:", 0) == 0) {
            // console settings: nothing to do here
        } else {
            // The switch is quoted as it was written, in its own case, not lowered.
            invocation.problem = "Unknown switch " + std::string(raw.substr(position, end - position)) + ".";
            return invocation;
        }
        position = end;
    }
}

} // namespace ozo::cmd
