// How the interpreter reads a line: words, quotes, escapes, redirections,
// chaining, command names, percent references and its own switches.
#include "tools/cmd/CommandText.h"
#include "tools/cmd/Expansion.h"
#include "tools/cmd/Invocation.h"

#include <gtest/gtest.h>

#include <map>

using namespace ozo::cmd;

namespace {

// One line with exactly one redirection: the line given to parseCommand, the text left once the
// redirection is taken out, and the handle, kind and target expected of it.
struct RedirectionCase {
    const char* name; // the test's name: what the line is about
    const char* command;
    const char* text;
    int handle;
    Redirection::Kind kind;
    const char* target;
};

// The case's value as GoogleTest prints it (and CTest's list of tests
// shows it), instead of its bytes.
void PrintTo(const RedirectionCase& c, std::ostream* os) { *os << "line '" << c.command << "'"; }

// The lambda that ends INSTANTIATE_TEST_SUITE_P names each test after its case's name field, so a
// failure reads as, say,
// Lines/RedirectionParsing.SplitsTheCommandFromItsRedirection/UnquotedTarget.
class RedirectionParsing : public ::testing::TestWithParam<RedirectionCase> {};

} // namespace

TEST_P(RedirectionParsing, SplitsTheCommandFromItsRedirection)
{
    const auto& c = GetParam();
    // The result tests true on success, gives reason() on failure and dereferences to the parsed
    // command; asserting exactly one redirection first keeps redirections[0] in range.
    auto parsed = parseCommand(c.command);
    ASSERT_TRUE(parsed) << parsed.reason();
    EXPECT_EQ(parsed->text, c.text);
    ASSERT_EQ(parsed->redirections.size(), 1u);
    EXPECT_EQ(parsed->redirections[0].handle, c.handle);
    EXPECT_EQ(parsed->redirections[0].kind, c.kind);
    EXPECT_EQ(parsed->redirections[0].target, c.target);
}

// The cases pin down the edges: in "echo a>> log b" the sign, the blank after it and the target go
// while the blank before "b" stays ("echo a b"); a blank before the sign stays in the text; the
// "1" of "a1>f" stays text and the handle is the default 1; "f^&g" unescapes to the target "f&g".
INSTANTIATE_TEST_SUITE_P(
    Lines, RedirectionParsing,
    ::testing::Values(
        RedirectionCase{"QuotedTargetWithABlank", "Echo Maps>\"/g/Halo CE/maps/mapnames.ini\"", "Echo Maps", 1,
                        Redirection::Kind::Write, "/g/Halo CE/maps/mapnames.ini"},
        RedirectionCase{"UnquotedTarget", "Echo Maps>/g/maps/mapnames.ini", "Echo Maps", 1, Redirection::Kind::Write,
                        "/g/maps/mapnames.ini"},
        RedirectionCase{"BlankBeforeTheSign", "echo Maps >out.txt", "echo Maps ", 1, Redirection::Kind::Write,
                        "out.txt"},
        RedirectionCase{"AppendInTheMiddleOfTheLine", "echo a>> log b", "echo a b", 1, Redirection::Kind::Append,
                        "log"},
        RedirectionCase{"ErrorsToNul", "copy a b 2>nul", "copy a b ", 2, Redirection::Kind::Write, "nul"},
        RedirectionCase{"DigitEndingAWordIsNoHandle", "echo a1>f", "echo a1", 1, Redirection::Kind::Write, "f"},
        RedirectionCase{"InputFromAFile", "tool <in.txt", "tool ", 0, Redirection::Kind::Read, "in.txt"},
        RedirectionCase{"EscapedAmpersandInTheTarget", "echo a>f^&g", "echo a", 1, Redirection::Kind::Write,
                        "f&g"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Quotes keep their characters, and themselves, in the text; outside them a caret is dropped and
// makes the next character text, so "a^>b" gives "a>b" and "a^^b" gives "a^b".
TEST(CommandText, QuotedOrEscapedRedirectionCharactersAreText)
{
    struct Case {
        const char* command;
        const char* text;
    } cases[] = {
        {"echo \"a>b\"", "echo \"a>b\""},
        {"echo a^>b", "echo a>b"},
        {"echo a^^b", "echo a^b"},
        {"copy \"x<y\" \"z|w\"", "copy \"x<y\" \"z|w\""},
    };
    for (const auto& c : cases) {
        auto parsed = parseCommand(c.command);
        ASSERT_TRUE(parsed) << c.command;
        EXPECT_TRUE(parsed->redirections.empty()) << c.command;
        EXPECT_EQ(parsed->text, c.text) << c.command;
    }
}

TEST(CommandText, DuplicatesAHandleAndRejectsARedirectionWithoutTarget)
{
    // Redirections keep their order on the line: "2>&1" is the second one, a Duplicate of handle 2
    // onto handle 1 rather than a write to a file named "&1".
    auto both = parseCommand("tool >log 2>&1");
    ASSERT_TRUE(both);
    ASSERT_EQ(both->redirections.size(), 2u);
    EXPECT_EQ(both->redirections[1].kind, Redirection::Kind::Duplicate);
    EXPECT_EQ(both->redirections[1].handle, 2);
    EXPECT_EQ(both->redirections[1].duplicateOf, 1);

    // A sign with nothing after it fails with the syntax message; an empty quoted target fails as
    // well.
    EXPECT_EQ(parseCommand("echo a >").reason(), "The syntax of the command is incorrect.");
    EXPECT_FALSE(parseCommand("echo a > \"\""));
}

TEST(CommandText, CommandsEndAtUnquotedUnescapedConnectors)
{
    // The line is cut as the interpreter cuts it: findCommandEnd gives the next connector's index
    // from position (npos when none is left), connectorAt its kind and length, and the next
    // command begins past it, 2 characters on for "&&" or "||". The quoted "a&b", the escaped "^&"
    // and the "&" of "2>&1" end no command, so five parts come out, the last with None.
    const std::string line = "echo \"a&b\" ^& c && copy x y || echo no & tool >log 2>&1 | more";
    std::vector<std::pair<std::string, Connector>> parts;
    std::size_t position = 0;
    for (;;) {
        std::size_t end = findCommandEnd(line, position);
        std::size_t length = 0;
        Connector connector = connectorAt(line, end, &length);
        parts.emplace_back(line.substr(position, end == std::string::npos ? std::string::npos : end - position),
                           connector);
        if (end == std::string::npos)
            break;
        position = end + length;
    }
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].first, "echo \"a&b\" ^& c ");
    EXPECT_EQ(parts[0].second, Connector::OnSuccess);
    EXPECT_EQ(parts[1].first, " copy x y ");
    EXPECT_EQ(parts[1].second, Connector::OnFailure);
    EXPECT_EQ(parts[2].second, Connector::Always);
    EXPECT_EQ(parts[3].first, " tool >log 2>&1 ");
    EXPECT_EQ(parts[3].second, Connector::Pipe);
    EXPECT_EQ(parts[4].second, Connector::None);
}

TEST(CommandText, WordsKeepQuotedBlanksAndDropTheQuotes)
{
    // The quotes go but the blank inside them stays, "x" followed by y makes the single word "xy",
    // and runs of blanks only separate words.
    auto words = splitWords(" copy \"C:\\Games\\Halo CE\\maps\\a.map\" \"x\"y  /Y ");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1].text, "C:\\Games\\Halo CE\\maps\\a.map");
    EXPECT_TRUE(words[1].quoted);
    EXPECT_EQ(words[2].text, "xy");
    EXPECT_EQ(words[3].text, "/Y");
    EXPECT_FALSE(words[3].quoted);
    EXPECT_EQ(std::string(" copy \"C:\\Games\\Halo CE\\maps\\a.map\" \"x\"y  /Y ").substr(words[3].begin, 2), "/Y");
    EXPECT_TRUE(splitWords("  \t ").empty());
}

TEST(CommandText, BuiltInNamesNeedASeparatorAfterTheirLetters)
{
    struct Case {
        const char* text;
        const char* name;
        std::size_t after;
    } cases[] = {
        {"echo Maps", "echo", 4},   {"Echo.", "echo", 4},       {"  cd..", "cd", 4},
        {"COPY/Y a b", "copy", 4},  {"start", "start", 5},      {"explorer.exe /x", "explorer", 8},
        {"ApplyPPF3 a b c", "", 0}, {"md5sum x", "", 0},        {"copy-maps x", "", 0},
        {"\"echo\" x", "", 0},      {"rem comment", "rem", 3},
    };
    for (const auto& c : cases) {
        std::size_t after = 0;
        EXPECT_EQ(leadingCommandName(c.text, &after), c.name) << c.text;
        if (*c.name) {
            EXPECT_EQ(after, c.after) << c.text;
        }
    }
}

TEST(Expansion, BatchLinesSeeTheirFileArgumentsAndVariables)
{
    BatchReferences batch;
    batch.path = "/games/Halo/ozo/backup.bat";
    batch.arguments = {"\"first one\"", "second"};
    batch.allArguments = "\"first one\" second";
    batch.currentFolder = "/games/Halo/ozo";
    std::map<std::string, std::string> variables = {{"GAME", "Halo"}};
    // Returning nullopt, not an empty string, is how the expander learns that a variable is
    // undefined.
    VariableLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
        auto it = variables.find(std::string(name));
        if (it == variables.end())
            return std::nullopt;
        return it->second;
    };
    // Traced: %~dp0 is the batch file's folder with a trailing "/"; %1 keeps its quotes and %~1
    // drops them; %3 lies past the two arguments and expands to nothing; %* is allArguments;
    // %UNSET% vanishes; %% gives one %; a lone % is dropped ("50 off"); %~dp2 of "second", which
    // names no folder, gives the same folder with its "/".
    struct Case {
        const char* line;
        const char* expanded;
    } cases[] = {
        {"copy \"%~dp0..\\maps\\*.map\" \"%~dp0mapsbackup\\\"",
         "copy \"/games/Halo/ozo/..\\maps\\*.map\" \"/games/Halo/ozo/mapsbackup\\\""},
        {"echo %0 %~nx0 %~n0 %~x0", "echo /games/Halo/ozo/backup.bat backup.bat backup .bat"},
        {"echo %1|%~1|%2|%3|%*", "echo \"first one\"|first one|second||\"first one\" second"},
        {"echo %GAME% %UNSET%.", "echo Halo ."},
        {"echo 100%% done", "echo 100% done"},
        {"echo 50% off", "echo 50 off"},
        {"echo %~dp2", "echo /games/Halo/ozo/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandBatchLine(c.line, batch, lookup), c.expanded) << c.line;
}

TEST(Expansion, CommandLinesKeepUndefinedReferences)
{
    VariableLookup lookup = [](std::string_view name) -> std::optional<std::string> {
        if (name == "GAME")
            return std::string("Halo");
        return std::nullopt;
    };
    // Unlike a batch line, a command line keeps an undefined reference and a lone % exactly as
    // written.
    EXPECT_EQ(expandCommandLine("echo %GAME% %UNSET% 100%", lookup), "echo Halo %UNSET% 100%");
}

TEST(Invocation, ReadsTheCommandAfterSlashC)
{
    // Only the batch file's path passes the predicate. Switches before /c (/d, /q, /s) are
    // skipped; a quoted line after /c loses its outer pair, doubled quotes included, while a line
    // opening with the quoted program path stays whole; no /c, an empty line or /k give Usage and
    // "/?" gives Help, each with no command.
    auto programs = [](std::string_view text) { return text == "/g/Halo CE/ozo/backup.bat"; };
    struct Case {
        const char* raw;
        Invocation::Kind kind;
        const char* command;
    } cases[] = {
        {"/c copy \"a b\" c /Y", Invocation::Kind::Run, "copy \"a b\" c /Y"},
        {"/C   echo Maps>\"x\"", Invocation::Kind::Run, "echo Maps>\"x\""},
        {"/d /q /c start \"\" \"x y\"", Invocation::Kind::Run, "start \"\" \"x y\""},
        {"/c \"/g/Halo CE/ozo/backup.bat\" \"an argument\"", Invocation::Kind::Run,
         "\"/g/Halo CE/ozo/backup.bat\" \"an argument\""},
        {"/c \"echo hi\"", Invocation::Kind::Run, "echo hi"},
        {"/c \"\"/g/x y/tool\" \"arg\"\"", Invocation::Kind::Run, "\"/g/x y/tool\" \"arg\""},
        {"/s /c \"\"/g/x y/tool\" \"arg\"\"", Invocation::Kind::Run, "\"/g/x y/tool\" \"arg\""},
        {"", Invocation::Kind::Usage, ""},
        {"/k echo", Invocation::Kind::Usage, ""},
        {"copy a b", Invocation::Kind::Usage, ""},
        {"/?", Invocation::Kind::Help, ""},
    };
    for (const auto& c : cases) {
        Invocation invocation = parseInvocation(c.raw, programs);
        EXPECT_EQ(invocation.kind, c.kind) << c.raw;
        EXPECT_EQ(invocation.command, c.command) << c.raw;
    }
}
