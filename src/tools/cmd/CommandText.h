#pragma once
// How the interpreter reads the text of a command line, with the rules of the
// Windows command interpreter: double quotes group and protect, "^" escapes
// the next character outside quotes, "&", "&&" and "||" chain commands, and
// ">", ">>", "<" (with an optional handle number) redirect. Nothing here
// touches a file or a process.
#include "core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::cmd {

// One word of a command's argument text.
struct Word {
    std::string text;      // the word with its double quotes taken out
    std::size_t begin = 0; // its first character in the text it came from
    std::size_t end = 0;   // one past its last character
    bool quoted = false;   // it starts with a double quote
};

// Words separated by blanks (space, tab); double quotes keep blanks inside a
// word and are themselves dropped from the word's text.
std::vector<Word> splitWords(std::string_view text);

// The first word of a text, or nothing when the text is blank.
std::optional<Word> firstWord(std::string_view text);

// Whether the word is the keyword or switch ("exist", "/y"), in any case and
// not in double quotes: a quoted "/y" is an operand.
bool isKeyword(const Word& word, std::string_view keyword);

// The text without any double quote characters.
std::string withoutQuotes(std::string_view text);

struct Redirection {
    enum class Kind { Write, Append, Read, Duplicate };
    int handle = 1;        // 0 input, 1 output, 2 errors
    Kind kind = Kind::Write;
    std::string target;    // the file, quotes taken out (not for Duplicate)
    int duplicateOf = -1;  // for Duplicate: the handle copied (2>&1 gives 1)
};

struct ParsedCommand {
    // The command with its redirections and escape characters taken out;
    // double quotes are kept, since programs and built-in commands read them.
    std::string text;
    std::vector<Redirection> redirections;
};

// Takes one command (no chaining) apart into its text and its redirections;
// a failure when it cannot be run as written. A ">" inside double quotes or
// escaped with "^" is ordinary text.
Result<ParsedCommand> parseCommand(std::string_view command);

enum class Connector { None, Always, OnSuccess, OnFailure, Pipe };

// Where the command that starts at `from` ends: the position of the next "&"
// or "|" outside double quotes, not escaped and not part of a redirection
// such as "2>&1"; npos when the command runs to the end of the line.
std::size_t findCommandEnd(std::string_view line, std::size_t from);

// The connector found at a position that findCommandEnd gave, and its length.
Connector connectorAt(std::string_view line, std::size_t position, std::size_t* length);

// The name of a built-in command at the start of a text (after blanks):
// its letters in lower case, when they are followed by the end, a blank or
// one of . : ; , = + / \ ( [ ] -- as the Windows interpreter allows "echo."
// and "cd..". `after` receives the position that follows the name. Empty when
// the text does not start with such a name (a program such as "ApplyPPF3" or
// "explorer.exe" is not taken for "applyppf" or "explorer" unless one of those
// characters follows the letters; the caller checks the name against its own
// list of built-in commands).
std::string leadingCommandName(std::string_view text, std::size_t* after);

// True when the text starts (after blanks) with the word `word`, in any case,
// followed by the end or a blank.
bool startsWithWord(std::string_view text, std::string_view word);

// Skips blanks from a position.
std::size_t skipBlanks(std::string_view text, std::size_t position);
bool isBlank(char c);

} // namespace ozo::cmd
