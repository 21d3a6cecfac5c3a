/*
 * Replaces percent references in a line, reading it left to right and copying all other text
 * unchanged. expandCommandLine handles only %NAME% and leaves unknown names as written.
 * expandBatchLine also resolves %%, %0 to %9, %* and %~ modifiers from a BatchReferences, and
 * drops unknown names and lone percent signs. Variable values come through the VariableLookup
 * passed in, and environmentVariable reads the process environment. Relative arguments under %~
 * are made absolute against the BatchReferences' currentFolder.
 */
#include "tools/cmd/Expansion.h"

#include "tools/cmd/Operands.h"

#include "core/PathStyle.h"
#include "core/Quoting.h"

#include <cstdlib>

namespace ozo::cmd {

std::optional<std::string> environmentVariable(std::string_view name)
{
    // An empty name is never looked up. A defined variable's value is copied out of getenv's
    // buffer at once.
    if (name.empty())
        return std::nullopt;
    if (const char* value = std::getenv(std::string(name).c_str()))
        return std::string(value);
    return std::nullopt;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string argumentText(const BatchReferences& batch, int index)
{
    // %0 is the batch path passed through quoteIfSpecial, and %1 to %9 index the arguments from
    // one. A digit past the last argument gives empty text, so %5 with three arguments is empty.
    if (index == 0)
        return quoteIfSpecial(batch.path);
    if (static_cast<std::size_t>(index) <= batch.arguments.size())
        return batch.arguments[static_cast<std::size_t>(index) - 1];
    return {};
}

// An argument without the double quotes around it.
std::string stripSurroundingQuotes(std::string value)
{
    // A value that opens with a double quote loses it, and also loses a closing quote at its end.
    // A value that only ends with a quote keeps it.
    if (!value.empty() && value.front() == '"') {
        value.erase(0, 1);
        if (!value.empty() && value.back() == '"')
            value.pop_back();
    }
    return value;
}

// %~<modifiers><digit> applied to an argument.
std::string modifiedArgument(const BatchReferences& batch, std::string_view modifiers, int index)
{
    std::string value = stripSurroundingQuotes(argumentText(batch, index));
    // With no modifier letters, %~1 is just the argument without its surrounding quotes.
    if (modifiers.empty())
        return value;
    // %0 uses the batch path itself rather than its quoted form. A relative argument is joined to
    // currentFolder, so dir/a.txt with /home/u current becomes /home/u/dir/a.txt.
    std::string path = index == 0 ? batch.path : hostPath(value);
    if (path.empty())
        return {};
    if (path.front() != '/')
        path = joinPath(PathStyle::Posix, batch.currentFolder, path);
    std::string folder = folderOf(path);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::string name = nameOf(path);
    std::string stem = name;
    std::string extension;
    // dot > 0 keeps a leading dot as part of the name: .profile has no extension, while a.tar.gz
    // splits into a.tar and .gz.
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    std::string result;
    const std::string lower = asciiLower(modifiers);
    // f alone gives the whole path. Otherwise the parts are joined as folder, name, extension,
    // whatever order the letters come in. So %~dpnx1 for /x/y.c gives /x/y.c, and %~nx1 gives y.c.
    if (lower.find('f') != std::string::npos && lower.find_first_of("dpnx") == std::string::npos)
        return path;
    // There are no drives here: "d" adds nothing.
    if (lower.find('p') != std::string::npos)
        result += folder;
    if (lower.find('n') != std::string::npos)
        result += stem;
    if (lower.find('x') != std::string::npos)
        result += extension;
    return result;
}

} // namespace

std::string expandCommandLine(std::string_view line, const VariableLookup& lookup)
{
    std::string result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '%') {
            std::size_t close = line.find('%', i + 1);
            // close > i + 1 leaves %% as written. An undefined name copies only this % and moves
            // on one character: with A undefined and B set to b, "%A%B%" gives %Ab.
            if (close != std::string_view::npos && close > i + 1) {
                if (auto value = lookup(line.substr(i + 1, close - i - 1))) {
                    result += *value;
                    i = close + 1;
                    continue;
                }
            }
        }
        result += line[i];
        ++i;
    }
    return result;
}

std::string expandBatchLine(std::string_view line, const BatchReferences& batch, const VariableLookup& lookup)
{
    std::string result;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        char c = line[i];
        if (c != '%') {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            ++i; // a lone % at the end is dropped
            continue;
        }
        char next = line[i + 1];
        if (next == '%') {
            result += '%';
            i += 2;
            continue;
        }
        // Only one digit is read, so %10 is %1 followed by the character 0.
        if (isDigit(next)) {
            result += argumentText(batch, next - '0');
            i += 2;
            continue;
        }
        if (next == '*') {
            result += batch.allArguments;
            i += 2;
            continue;
        }
        if (next == '~') {
            // If no digit follows the modifier letters, nothing is consumed here. The text up to
            // the next % is then looked up as a name, so %~x% looks up ~x.
            std::size_t j = i + 2;
            while (j < n && std::string_view("fdpnxsatzFDPNXSATZ").find(line[j]) != std::string_view::npos)
                ++j;
            if (j < n && isDigit(line[j])) {
                result += modifiedArgument(batch, line.substr(i + 2, j - i - 2), line[j] - '0');
                i = j + 1;
                continue;
            }
        }
        std::size_t close = line.find('%', i + 1);
        if (close == std::string_view::npos) {
            ++i; // a lone % is dropped
            continue;
        }
        // An undefined name expands to nothing, but the whole %NAME% is still consumed, unlike in
        // expandCommandLine.
        if (auto value = lookup(line.substr(i + 1, close - i - 1)))
            result += *value;
        i = close + 1;
    }
    return result;
}

} // namespace ozo::cmd
