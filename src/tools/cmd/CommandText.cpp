#include "tools/cmd/CommandText.h"

#include "core/PathStyle.h"

namespace ozo::cmd {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view text, std::size_t position)
{
    while (position < text.size() && isBlank(text[position]))
        ++position;
    return position;
}

namespace {

// The word that starts at position: up to the next blank outside double
// quotes, the quotes themselves left out.
Word readWord(std::string_view text, std::size_t position)
{
    Word word;
    word.begin = position;
    word.quoted = text[position] == '"';
    bool inQuotes = false;
    std::size_t i = position;
    while (i < text.size() && (inQuotes || !isBlank(text[i]))) {
        if (text[i] == '"')
            inQuotes = !inQuotes;
        else
            word.text += text[i];
        ++i;
    }
    word.end = i;
    return word;
}

} // namespace

std::vector<Word> splitWords(std::string_view text)
{
    std::vector<Word> words;
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        i = skipBlanks(text, i);
        if (i >= n)
            break;
        words.push_back(readWord(text, i));
        i = words.back().end;
    }
    return words;
}

std::optional<Word> firstWord(std::string_view text)
{
    std::size_t i = skipBlanks(text, 0);
    if (i >= text.size())
        return std::nullopt;
    return readWord(text, i);
}

std::string withoutQuotes(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (c != '"')
            result += c;
    return result;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a redirection's target from position i: blanks first, then a word
// that ends at a blank or one of < > & | outside quotes.
std::string readTarget(std::string_view text, std::size_t& i)
{
    i = skipBlanks(text, i);
    std::string target;
    bool inQuotes = false;
    while (i < text.size()) {
        char c = text[i];
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                target += c;
            ++i;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
            ++i;
            continue;
        }
        if (isBlank(c) || c == '<' || c == '>' || c == '&' || c == '|')
            break;
        if (c == '^' && i + 1 < text.size()) {
            target += text[i + 1];
            i += 2;
            continue;
        }
        target += c;
        ++i;
    }
    return target;
}

} // namespace

Result<ParsedCommand> parseCommand(std::string_view command)
{
    ParsedCommand parsed;
    const std::size_t n = command.size();
    std::size_t i = 0;
    bool inQuotes = false;
    while (i < n) {
        char c = command[i];
        if (inQuotes) {
            parsed.text += c;
            if (c == '"')
                inQuotes = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
            parsed.text += c;
            ++i;
            continue;
        }
        if (c == '^') {
            if (i + 1 < n)
                parsed.text += command[i + 1];
            i += 2;
            continue;
        }
        int handle = -1;
        // A handle number counts only at the start of a word: in "a1>f" the 1
        // is text, in "a 2>f" it names the error output.
        if (isDigit(c) && i + 1 < n && (command[i + 1] == '>' || command[i + 1] == '<')
            && (i == 0 || isBlank(command[i - 1]))) {
            handle = c - '0';
            ++i;
            c = command[i];
        }
        if (c != '>' && c != '<') {
            parsed.text += c;
            ++i;
            continue;
        }
        Redirection redirection;
        if (c == '>') {
            redirection.handle = handle >= 0 ? handle : 1;
            ++i;
            redirection.kind = Redirection::Kind::Write;
            if (i < n && command[i] == '>') {
                redirection.kind = Redirection::Kind::Append;
                ++i;
            }
        } else {
            redirection.handle = handle >= 0 ? handle : 0;
            redirection.kind = Redirection::Kind::Read;
            ++i;
        }
        if (redirection.kind != Redirection::Kind::Read && i < n && command[i] == '&') {
            ++i;
            if (i < n && isDigit(command[i])) {
                redirection.kind = Redirection::Kind::Duplicate;
                redirection.duplicateOf = command[i] - '0';
                ++i;
                parsed.redirections.push_back(redirection);
                continue;
            }
            return failure("The syntax of the command is incorrect.");
        }
        redirection.target = readTarget(command, i);
        if (redirection.target.empty()) {
            return failure("The syntax of the command is incorrect.");
        }
        parsed.redirections.push_back(std::move(redirection));
    }
    return parsed;
}

std::size_t findCommandEnd(std::string_view line, std::size_t from)
{
    bool inQuotes = false;
    for (std::size_t i = from; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            continue;
        }
        if (c == '"') {
            inQuotes = true;
        } else if (c == '^') {
            ++i;
        } else if (c == '|') {
            return i;
        } else if (c == '&') {
            if (i > from && line[i - 1] == '>')
                continue; // ">&1": part of a redirection
            return i;
        }
    }
    return std::string_view::npos;
}

Connector connectorAt(std::string_view line, std::size_t position, std::size_t* length)
{
    if (position >= line.size()) {
        *length = 0;
        return Connector::None;
    }
    const bool doubled = position + 1 < line.size() && line[position + 1] == line[position];
    *length = doubled ? 2 : 1;
    if (line[position] == '&')
        return doubled ? Connector::OnSuccess : Connector::Always;
    return doubled ? Connector::OnFailure : Connector::Pipe;
}

std::string leadingCommandName(std::string_view text, std::size_t* after)
{
    std::size_t i = skipBlanks(text, 0);
    std::size_t start = i;
    while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z')))
        ++i;
    if (i == start)
        return {};
    if (i < text.size()) {
        static constexpr std::string_view terminators = " \t.:;,=+/\\([]";
        if (terminators.find(text[i]) == std::string_view::npos)
            return {};
    }
    if (after)
        *after = i;
    return asciiLower(text.substr(start, i - start));
}

bool startsWithWord(std::string_view text, std::string_view word)
{
    std::size_t i = skipBlanks(text, 0);
    if (text.size() - i < word.size() || !equalsIgnoreCase(text.substr(i, word.size()), word))
        return false;
    i += word.size();
    return i == text.size() || isBlank(text[i]);
}

} // namespace ozo::cmd
