/*
 * Turns text into command-line arguments for two readers. For the command interpreter, a text
 * holding a double quote or percent sign is refused, and any other text is wrapped in quotes only
 * when it holds a special character. For the Windows C runtime, splitWindowsArguments applies its
 * argument-splitting rules and quoteWindowsArgument and joinWindowsArguments reverse them.
 * commandArgument runs the refusal check before quoteIfSpecial, so a window's text is refused
 * before any quoting.
 */
#include "core/Quoting.h"

namespace ozo {

bool holdsUnquotableCharacter(std::string_view text)
{
    return text.find_first_of("\"%") != std::string_view::npos;
}

std::string unquotableTextMessage(std::string_view text)
{
    return "The text \"" + std::string(text)
        + "\" holds a double quote or a percent sign, which cannot be passed to a command. "
          "Please rename the file or choose another.";
}

std::string unquotableFolderMessage(std::string_view folder)
{
    return "The folder \"" + std::string(folder)
        + "\" holds a double quote or a percent sign, which cannot be passed to a command. "
          "Please rename the folder or move the game to a folder without them.";
}

std::string quoteIfSpecial(std::string_view text)
{
    if (text.find_first_of(interpreterSpecialCharacters) != std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    return std::string(text);
}

std::string withoutSurroundingQuotes(std::string_view text)
{
    // A lone quote stays as it is because the size must be at least 2, while "" becomes empty.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::optional<std::string> commandArgument(std::string_view text)
{
    if (holdsUnquotableCharacter(text))
        return std::nullopt;
    return quoteIfSpecial(text);
}

std::vector<std::string> splitWindowsArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        // Trailing blanks end the loop without adding an empty argument.
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string argument;
        bool inQuotes = false;
        while (i < n) {
            char c = text[i];
            if (!inQuotes && (c == ' ' || c == '\t'))
                break;
            // A run of backslashes is literal unless a double quote follows it. In that case each
            // pair gives one backslash and an odd one escapes the quote: three backslashes and a
            // quote give one backslash and a literal quote.
            if (c == '\\') {
                std::size_t count = 0;
                while (i < n && text[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < n && text[i] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    argument.append(count, '\\');
                }
                continue;
            }
            if (c == '"') {
                // Inside quotes, a doubled quote gives one literal quote. Any other quote only
                // toggles the mode, so a"b c"d yields the single argument ab cd.
                if (inQuotes && i + 1 < n && text[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++i;
                continue;
            }
            argument += c;
            ++i;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string quoteWindowsArgument(std::string_view argument)
{
    // An empty argument is still quoted as "" so that it survives splitting.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(argument);
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Backslashes before a quote are doubled and one more escapes the quote, so a\"b
            // becomes "a\\\"b", which splits back to a\"b.
            result.append(backslashes * 2 + 1, '\\');
            result += '"';
        } else {
            result.append(backslashes, '\\');
            result += c;
        }
        backslashes = 0;
    }
    result.append(backslashes * 2, '\\');
    result += '"';
    return result;
}

std::string joinWindowsArguments(const std::vector<std::string>& arguments)
{
    std::string result;
    for (const auto& argument : arguments) {
        if (!result.empty())
            result += ' ';
        result += quoteWindowsArgument(argument);
    }
    return result;
}

} // namespace ozo
