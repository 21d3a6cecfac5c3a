#pragma once
// How text reaches a command line without changing what the line does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo {

// The characters that the command interpreter reads specially in a line
// outside double quotes: blanks and tabs end a word; & | < > chain commands
// and redirect; ^ escapes the next character; ( ) group commands; , ; = end a
// word like a blank; ! expands a variable when delayed expansion is on.
// Inside double quotes each of them is an ordinary character.
inline constexpr std::string_view interpreterSpecialCharacters = " \t&|<>^(),;=!";

// Text that no double quotes make safe on a line the interpreter reads: a
// double quote ends the quotes early, a percent sign expands a variable even
// inside them.
bool holdsUnquotableCharacter(std::string_view text);

// The message shown when a text from a window cannot be put on a command line.
std::string unquotableTextMessage(std::string_view text);

// The message shown when a folder that the program builds a command line
// from (the application folder, the maps folder, the Halo CE folder) cannot
// be put on it; it names the folder.
std::string unquotableFolderMessage(std::string_view folder);

// Text in double quotes when it holds a blank or any other character of
// interpreterSpecialCharacters, as it is otherwise. Every path that the
// program puts on a command line outside quotes of its own goes through this
// rule. The caller refuses beforehand a text that holdsUnquotableCharacter.
std::string quoteIfSpecial(std::string_view text);

// A path as a player may type, paste or record it: without one pair of
// double quotes around it ("Copy as path" in Windows' file manager gives a
// path in quotes), as it is otherwise. Only the pair that encloses the whole
// text goes; a quote anywhere else stays (and is refused where the path goes
// on a command line).
std::string withoutSurroundingQuotes(std::string_view text);

// An argument taken from a window: quoteIfSpecial applied to it. Nothing
// when it holds a character that cannot be quoted safely (see
// holdsUnquotableCharacter).
std::optional<std::string> commandArgument(std::string_view text);

// Rules of the Windows C runtime for turning the argument part of a command
// line into separate arguments, and back. The command line of a started
// program is handed over as text on Windows; on POSIX it is split with these
// rules so that a program sees what it would see on Windows.
std::vector<std::string> splitWindowsArguments(std::string_view text);
std::string quoteWindowsArgument(std::string_view argument);
std::string joinWindowsArguments(const std::vector<std::string>& arguments);

} // namespace ozo
