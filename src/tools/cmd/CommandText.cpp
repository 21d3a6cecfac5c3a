#include "tools/cmd/CommandText.h"

#include "tools/cmd/Output.h"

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

bool isKeyword(const Word& word, std::string_view keyword)
{
    return !word.quoted && equalsIgnoreCase(word.text, keyword);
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

// Copies a double-quoted run, its quotes included, from its opening quote
// at `position` through its closing quote (or to the end); the position after it.
std::size_t copyQuoted(std::string_view text, std::size_t position, std::string& into)
{
    const std::size_t close = text.find('"', position + 1);
    const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
    into.append(text.substr(position, end - position));
    return end;
}

// Copies the character that the "^" at `position` escapes, without the
// "^"; the position after it.
std::size_t copyEscaped(std::string_view text, std::size_t position, std::string& into)
{
    if (position + 1 < text.size())
        into += text[position + 1];
    return position + 2;
}

// The handle number of a redirection that starts at `position` ("2>f"). A
// handle number counts only at the start of a word: in "a1>f" the 1 is
// text, in "a 2>f" it names the error output.
std::optional<int> handleNumberAt(std::string_view text, std::size_t position)
{
    if (isDigit(text[position]) && position + 1 < text.size()
        && (text[position + 1] == '>' || text[position + 1] == '<')
        && (position == 0 || isBlank(text[position - 1])))
        return text[position] - '0';
    return std::nullopt;
}

// The kind and handle of the redirection sign at `position` (">", ">>" or
// "<"); `position` moves past the sign.
Redirection readRedirectionSign(std::string_view text, std::size_t& position, std::optional<int> handle)
{
    Redirection redirection;
    if (text[position] == '<') {
        redirection.handle = handle.value_or(0);
        redirection.kind = Redirection::Kind::Read;
        ++position;
        return redirection;
    }
    redirection.handle = handle.value_or(1);
    redirection.kind = Redirection::Kind::Write;
    ++position;
    if (position < text.size() && text[position] == '>') {
        redirection.kind = Redirection::Kind::Append;
        ++position;
    }
    return redirection;
}

// The redirection that starts with the sign at `position` ("2>&1", ">>f",
// "<f"); `position` moves past it. A failure when no target follows.
Result<Redirection> readRedirection(std::string_view text, std::size_t& position, std::optional<int> handle)
{
    Redirection redirection = readRedirectionSign(text, position, handle);
    if (redirection.kind != Redirection::Kind::Read && position < text.size() && text[position] == '&') {
        ++position;
        if (position >= text.size() || !isDigit(text[position]))
            return failure(std::string(syntaxError));
        redirection.kind = Redirection::Kind::Duplicate;
        redirection.duplicateOf = text[position] - '0';
        ++position;
        return redirection;
    }
    redirection.target = readTarget(text, position);
    if (redirection.target.empty())
        return failure(std::string(syntaxError));
    return redirection;
}

} // namespace

Result<ParsedCommand> parseCommand(std::string_view command)
{
    ParsedCommand parsed;
    std::size_t i = 0;
    while (i < command.size()) {
        if (command[i] == '"') {
            i = copyQuoted(command, i, parsed.text);
            continue;
        }
        if (command[i] == '^') {
            i = copyEscaped(command, i, parsed.text);
            continue;
        }
        const std::optional<int> handle = handleNumberAt(command, i);
        const std::size_t sign = handle ? i + 1 : i;
        if (command[sign] != '>' && command[sign] != '<') {
            parsed.text += command[i++];
            continue;
        }
        i = sign;
        auto redirection = readRedirection(command, i, handle);
        if (!redirection)
            return redirection.failure();
        parsed.redirections.push_back(std::move(*redirection));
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
