/*
 * Runs command lines the Windows interpreter's way. runCommandLine expands variables in the whole
 * line. runLine splits the line at its connectors and decides which commands run. runCommand
 * applies the redirections and sends each command to a built-in, to a refusal or to runProgram.
 * runProgram finds the program and waits for it, or runs a batch file itself. m_errorLevel is
 * shared by all of these: commands set it, if and exit read it, and runCommandLine returns it.
 * exit sets m_exiting, and exit /b or goto mark the current batch, which stops runLine through
 * interrupted().
 */
#include "tools/cmd/Shell.h"

#include "tools/cmd/CommandText.h"
#include "tools/cmd/FileCommands.h"
#include "tools/cmd/Operands.h"
#include "tools/cmd/Output.h"
#include "tools/cmd/Redirection.h"
#include "tools/cmd/StartCommand.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"
#include "platform/os/posix/ProgramLookup.h"

#include "core/PathStyle.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>


// The process environment, read by set when it lists variables.
extern char** environ;

namespace ozo::cmd {

namespace {

bool isBuiltin(std::string_view name)
{
    static constexpr std::string_view names[] = {"echo", "copy", "ren", "rename", "md", "mkdir", "cd",
                                                 "chdir", "start", "exit", "goto", "call", "set", "rem", "if"};
    // The comparison is exact; no case is folded here.
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Built-in commands of the Windows interpreter that this one does not
// provide: they are reported as such rather than looked up as programs.
bool isUnprovidedBuiltin(std::string_view name)
{
    static constexpr std::string_view names[] = {
        "for",  "del",   "erase", "type", "pause", "cls",    "title",  "setlocal", "endlocal", "pushd",
        "popd", "shift", "move",  "dir",  "rd",    "rmdir",  "path",   "prompt",   "color",    "assoc",
        "ftype", "mklink", "date", "time", "vol",  "ver",    "verify", "break"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The look-up runs a batch file through the interpreter "cmd /c <file>";
// this interpreter runs it itself.
bool runsABatchFile(const os::LaunchPlan& plan)
{
    // For example, a plan for .../cmd with arguments /c build.bat is run here instead of by a
    // second interpreter.
    return plan.arguments.size() >= 2 && plan.arguments[0] == "/c"
        && lastComponent(PathStyle::Posix, plan.program) == "cmd"
        && os::namesBatchFile(plan.arguments[1]);
}

// Skips blanks and the "@" signs that keep a command from being echoed.
std::size_t skipToCommand(std::string_view text, std::size_t position)
{
    position = skipBlanks(text, position);
    // For example, in "@ @echo hi" the position ends on echo.
    while (position < text.size() && text[position] == '@')
        position = skipBlanks(text, position + 1);
    return position;
}

bool pathExists(std::string_view operand)
{
    const std::string host = hostPath(operand);
    // Only a wildcard in the last component is expanded, and one match is enough. Otherwise the
    // case-blind resolved path must exist.
    if (hasWildcard(nameOf(host))) {
        auto matches = wildcardMatches(host);
        return matches && !matches->empty();
    }
    return os::existsExactly(os::resolvePath(host));
}

std::optional<int> parseNumber(std::string_view text)
{
    int value = 0;
    // Only a whole decimal number counts. "3x", "" and a value beyond int give nothing. "-1" is
    // read, but a leading "+" is not.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An operand of "if a==b": raw text up to a blank or "==" outside quotes.
std::string readComparand(std::string_view text, std::size_t& position)
{
    std::string operand;
    bool inQuotes = false;
    while (position < text.size()) {
        char c = text[position];
        // Quotes are kept in the operand and protect blanks and "==". In "a b"=="a b" both sides
        // are "a b" with their quotes, while a==b gives a.
        if (!inQuotes && (isBlank(c) || text.substr(position, 2) == "=="))
            break;
        if (c == '"')
            inQuotes = !inQuotes;
        operand += c;
        ++position;
    }
    return operand;
}

// The words of a text read one after another; `position` follows the last
// word read.
struct WordReader {
    std::string_view text;
    std::size_t position = 0;

    std::optional<Word> next()
    {
        // The word is found in the rest of the text, and its offsets are moved back to positions
        // in the whole text.
        auto word = firstWord(text.substr(position));
        if (word) {
            word->begin += position;
            word->end += position;
            position = word->end;
        }
        return word;
    }
};

bool isKeyword(const std::optional<Word>& word, std::string_view keyword)
{
    return word && isKeyword(*word, keyword);
}

// The test of "if a==b" whose left operand starts at `left`: the reader
// moves past the right operand. Nothing when no "==" follows the left one.
std::optional<bool> readComparison(WordReader& words, const Word& left, bool ignoreCase)
{
    const std::string_view text = words.text;
    // The left operand is read again from the raw text at its start, so a==b without blanks is
    // split at "==". firstWord's view of the word is not used.
    std::size_t p = left.begin;
    const std::string leftText = readComparand(text, p);
    p = skipBlanks(text, p);
    if (text.substr(p, 2) != "==")
        return std::nullopt;
    p = skipBlanks(text, p + 2);
    const std::string rightText = readComparand(text, p);
    // The reader goes on after the right operand, where the body of the if starts.
    words.position = p;
    return ignoreCase ? equalsIgnoreCase(leftText, rightText) : leftText == rightText;
}

// The test that starts with `word` (exist, errorlevel, defined or a
// comparison) and whether it holds; nothing when its operand is missing.
std::optional<bool> readIfTest(WordReader& words, const Word& word, bool ignoreCase, int errorLevel)
{
    if (isKeyword(word, "exist")) {
        const auto path = words.next();
        return path ? std::optional<bool>(pathExists(path->text)) : std::nullopt;
    }
    if (isKeyword(word, "errorlevel")) {
        const auto number = words.next();
        const auto value = number ? parseNumber(number->text) : std::nullopt;
        // With an error level of 2, errorlevel 1 and errorlevel 2 hold and errorlevel 3 does not.
        // A word that is not a number makes the if a syntax error.
        return value ? std::optional<bool>(errorLevel >= *value) : std::nullopt;
    }
    if (isKeyword(word, "defined")) {
        const auto name = words.next();
        return name ? std::optional<bool>(environmentVariable(name->text).has_value()) : std::nullopt;
    }
    return readComparison(words, word, ignoreCase);
}

// The condition of "if [/i] [not] <test>" and whether the body runs; the
// reader moves to the body. Nothing when the condition is not complete.
std::optional<bool> readIfCondition(WordReader& words, int errorLevel)
{
    auto word = words.next();
    // /i is taken only before not. In "if not /i a==b", /i is read as the left operand.
    const bool ignoreCase = isKeyword(word, "/i");
    if (ignoreCase)
        word = words.next();
    const bool negate = isKeyword(word, "not");
    if (negate)
        word = words.next();
    if (!word)
        return std::nullopt;
    const std::optional<bool> holds = readIfTest(words, *word, ignoreCase, errorLevel);
    if (!holds)
        return std::nullopt;
    // Inequality acts as exclusive or: the test's result is flipped exactly when not was given.
    return *holds != negate;
}

// Whether a line holds a pipe that would be run (outside comments and the
// bodies of if, which are checked when they run).
bool holdsPipe(std::string_view line)
{
    // Walks the line the way runLine does. It stops at a comment, at if or at the last command, so
    // a pipe there is not found.
    std::size_t position = 0;
    for (;;) {
        position = skipToCommand(line, position);
        std::string_view rest = line.substr(position);
        std::size_t after = 0;
        const std::string name = leadingCommandName(rest, &after);
        if (rest.empty() || rest.substr(0, 2) == "::" || name == "rem" || name == "if")
            return false;
        std::size_t end = findCommandEnd(line, position);
        if (end == std::string_view::npos)
            return false;
        std::size_t length = 0;
        // The connector's length is used to step past it to the next command.
        if (connectorAt(line, end, &length) == Connector::Pipe)
            return true;
        position = end + length;
    }
}

} // namespace

int processExitStatus(int status)
{
    // Statuses from 0 to 255 pass through. The unknown-program status has an exit status of its
    // own. Anything else, such as a negative status, becomes outOfRangeExitStatus.
    if (status >= 0 && status <= 255)
        return status;
    if (status == unknownProgramStatus)
        return unknownProgramExitStatus;
    return outOfRangeExitStatus;
}

Shell::Shell(std::string applicationFolder) : m_applicationFolder(std::move(applicationFolder)) {}

int Shell::runCommandLine(std::string_view commandLine)
{
    // The whole line is expanded before anything runs, so a variable set by one command is not
    // seen by a later command on the same line.
    runLine(expandCommandLine(commandLine, environmentVariable));
    return m_errorLevel;
}

bool Shell::interrupted() const
{
    // exit stops every line. goto and exit /b stop only the lines of the current batch.
    if (m_exiting)
        return true;
    const Batch* batch = m_batches.empty() ? nullptr : m_batches.back();
    return batch && (batch->ended || batch->jumpTo);
}

int Shell::runLine(std::string_view line)
{
    // The check comes before any command runs, so no part of a line with a pipe is run.
    if (holdsPipe(line)) {
        writeErrorLine("Pipes (|) are not supported by this interpreter.");
        return m_errorLevel = 1;
    }
    int status = 0;
    std::size_t position = 0;
    Connector connector = Connector::None;
    while (!interrupted()) {
        position = skipToCommand(line, position);
        if (position >= line.size())
            break;
        const std::string_view rest = line.substr(position);
        // The connector before this command and the last status decide whether it runs. In a && b
        // || c with a failing, b is skipped, status stays a's, and c runs.
        const bool run = connector == Connector::None || connector == Connector::Always
            || (connector == Connector::OnSuccess && status == 0) || (connector == Connector::OnFailure && status != 0);
        std::size_t after = 0;
        const std::string name = leadingCommandName(rest, &after);
        if (rest.substr(0, 2) == "::" || name == "rem")
            break; // a comment runs to the end of the line
        // A block is reported only when it would run. In either case the rest of the line is
        // dropped.
        if (rest.front() == '(') {
            if (run) {
                writeErrorLine("Blocks in parentheses are not supported by this interpreter.");
                status = m_errorLevel = 1;
            }
            break;
        }
        if (name == "if") {
            // The body of an if runs to the end of the line, chained commands included.
            if (run)
                status = runIf(rest.substr(after));
            break;
        }
        const std::size_t end = findCommandEnd(line, position);
        const std::string_view command =
            line.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        if (run)
            status = runCommand(command);
        // findCommandEnd gives npos for the last command of the line.
        if (end == std::string_view::npos)
            break;
        std::size_t length = 0;
        connector = connectorAt(line, end, &length);
        position = end + length;
    }
    return status;
}

int Shell::runCommand(std::string_view command)
{
    auto parsed = parseCommand(command);
    if (!parsed) {
        writeErrorLine(parsed.reason());
        return m_errorLevel = 1;
    }
    // The redirections last until runCommand returns, so a built-in or a waited program writes to
    // them. The destructor puts the handles back.
    RedirectionScope redirections;
    if (auto applied = redirections.apply(parsed->redirections); !applied) {
        writeErrorLine(applied.reason());
        return m_errorLevel = 1;
    }
    std::string_view text = parsed->text;
    text = text.substr(skipToCommand(text, 0));
    // For example, "> out.txt" alone creates or empties out.txt.
    if (text.empty())
        return 0; // only redirections: their files are made, nothing runs
    std::size_t after = 0;
    const std::string name = leadingCommandName(text, &after);
    if (!name.empty() && isBuiltin(name)) {
        bool setsErrorLevel = true;
        const int status = runBuiltin(name, text.substr(after), &setsErrorLevel);
        // A built-in that keeps the error level still sets it when it fails.
        if (setsErrorLevel || status != 0)
            m_errorLevel = status;
        return status;
    }
    if (!name.empty() && isUnprovidedBuiltin(name)) {
        writeErrorLine("'" + name + "' is a command of the Windows interpreter that this interpreter does not provide.");
        return m_errorLevel = 1;
    }
    return m_errorLevel = runProgram(text);
}

int Shell::runBuiltin(const std::string& name, std::string_view arguments, bool* setsErrorLevel)
{
    // copy asks before replacing a file only outside a batch file.
    if (name == "copy")
        return copyCommand(arguments, currentBatch() != nullptr);
    if (name == "ren" || name == "rename")
        return renameCommand(arguments);
    if (name == "md" || name == "mkdir")
        return makeFolderCommand(arguments);
    if (name == "start")
        return startCommand(arguments, m_applicationFolder);
    if (name == "exit")
        return exitCommand(arguments);
    // The commands below leave the error level as it was when they work.
    *setsErrorLevel = false;
    if (name == "echo")
        return echoCommand(arguments);
    if (name == "cd" || name == "chdir")
        return changeFolderCommand(arguments);
    if (name == "goto")
        return gotoCommand(arguments);
    if (name == "call")
        return callCommand(arguments);
    if (name == "set")
        return setCommand(arguments);
    if (name == "if")
        return runIf(arguments);
    // Only rem is left of the built-in names. It reaches this point through call, since runLine
    // stops at rem itself.
    return 0; // rem
}

int Shell::runProgram(std::string_view commandText)
{
    const auto program = firstWord(commandText);
    const std::string host = hostPath(program->text);
    // An empty name, or one that still holds a double quote, is refused with the bad-name message.
    if (host.empty() || host.find('"') != std::string::npos) {
        writeErrorLine(badFileName);
        return 1;
    }
    // The program is the first word only (a path with blanks is quoted);
    // the rest of the text is handed over as it was written.
    const std::string rest(commandText.substr(program->end));
    // For example, tools\make.exe -j 2 becomes "tools/make.exe" -j 2, the rest kept with its
    // leading blank.
    const std::string commandLine = "\"" + host + "\"" + rest;
    os::LookupContext context;
    context.applicationFolder = m_applicationFolder;
    auto plan = os::planCommandLine(commandLine, context);
    if (!plan) {
        if (plan.code() == std::errc::no_such_file_or_directory) {
            writeErrorLine("'" + program->text + "' is not recognized as an internal or external command,");
            writeErrorLine("operable program or batch file.");
        } else {
            writeErrorLine(plan.reason());
        }
        // A failed lookup returns unknownProgramStatus, which processExitStatus turns into its own
        // exit status.
        return unknownProgramStatus;
    }
    if (runsABatchFile(*plan)) {
        // Named without "call" from a batch file, another batch file takes
        // over: the caller does not go on afterwards.
        Batch* caller = m_calling ? nullptr : currentBatch();
        // The text after the batch file's name is handed over as its arguments.
        const int status = runBatch(plan->arguments[1], rest);
        if (caller)
            caller->ended = true;
        return status;
    }
    os::StartOptions options;
    options.waited = true;
    // The program reads what the interpreter reads: its console in a window
    // of its own, the null device when the desktop program started it.
    options.sharesInput = true;
    options.applicationFolder = m_applicationFolder;
    auto process = os::startCommandLine(commandLine, options);
    if (!process) {
        writeErrorLine(process.reason());
        return unknownProgramStatus;
    }
    return (*process)->wait();
}

int Shell::runIf(std::string_view text)
{
    WordReader words{text};
    const std::optional<bool> holds = readIfCondition(words, m_errorLevel);
    const std::string_view body = text.substr(skipBlanks(text, words.position));
    if (!holds || body.empty()) {
        writeErrorLine(syntaxError);
        return m_errorLevel = 1;
    }
    // When the condition is false the error level is returned unchanged. runBuiltin does not set
    // it for if.
    return *holds ? runLine(body) : m_errorLevel;
}

int Shell::echoCommand(std::string_view arguments)
{
    // "echo" alone, or followed only by blanks, reports the echo state.
    if (skipBlanks(arguments, 0) == arguments.size() && (arguments.empty() || isBlank(arguments[0]))) {
        writeOutputLine(m_echoOn ? "ECHO is on." : "ECHO is off.");
        return 0;
    }
    // The character after "echo" separates; everything after it is the text,
    // blanks included.
    const std::string_view text = arguments.substr(1);
    // on and off switch echoing only after a blank. echo.off writes off.
    if (isBlank(arguments[0])) {
        std::string word = asciiLower(text.substr(skipBlanks(text, 0)));
        while (!word.empty() && isBlank(word.back()))
            word.pop_back();
        if (word == "on" || word == "off") {
            m_echoOn = word == "on";
            return 0;
        }
    }
    if (!writeOutputLine(text)) {
        writeErrorLine("The text could not be written.");
        return 1;
    }
    return 0;
}

int Shell::exitCommand(std::string_view arguments)
{
    auto words = splitWords(arguments);
    std::size_t index = 0;
    bool leaveBatchOnly = false;
    // exit /b 3 ends the current batch with status 3. Outside a batch file, /b ends the
    // interpreter like a plain exit.
    if (index < words.size() && isKeyword(words[index], "/b")) {
        leaveBatchOnly = true;
        ++index;
    }
    int status = m_errorLevel;
    if (index < words.size())
        status = parseNumber(words[index].text).value_or(0);
    if (leaveBatchOnly && currentBatch())
        currentBatch()->ended = true;
    else
        m_exiting = true;
    // The status becomes the error level, because runBuiltin handles exit before it turns off
    // setsErrorLevel.
    return status;
}

int Shell::gotoCommand(std::string_view arguments)
{
    auto word = firstWord(arguments);
    if (!word) {
        writeErrorLine("No batch label specified to GOTO command.");
        return 1;
    }
    std::string label = word->text;
    // The leading colon is optional: goto :end and goto end are the same.
    if (!label.empty() && label.front() == ':')
        label.erase(0, 1);
    Batch* batch = currentBatch();
    if (!batch) {
        writeErrorLine("goto works only in a batch file.");
        return 1;
    }
    // :eof in any case ends the batch. Any other label goes in jumpTo, which stops the rest of
    // this line through interrupted().
    if (equalsIgnoreCase(label, "eof"))
        batch->ended = true;
    else
        batch->jumpTo = label;
    return 0;
}

int Shell::callCommand(std::string_view arguments)
{
    const std::size_t start = skipBlanks(arguments, 0);
    if (start < arguments.size() && arguments[start] == ':') {
        writeErrorLine("call :label is not supported by this interpreter.");
        return 1;
    }
    if (start >= arguments.size())
        return 0;
    // The previous value is put back so that a call inside a call leaves the outer one as it was.
    // runProgram reads the value to let the caller go on.
    const bool previous = m_calling;
    m_calling = true;
    const int status = runCommand(arguments.substr(start));
    m_calling = previous;
    return status;
}

int Shell::setCommand(std::string_view arguments)
{
    std::string text(arguments.substr(skipBlanks(arguments, 0)));
    // "set" alone lists every variable. "set =x" is a syntax error.
    if (text.empty() || text.front() == '=' ) {
        if (!text.empty()) {
            writeErrorLine(syntaxError);
            return 1;
        }
        std::vector<std::string> variables;
        for (char** e = environ; e && *e; ++e)
            variables.emplace_back(*e);
        // The list is sorted by the whole name=value text, case-blind.
        std::sort(variables.begin(), variables.end(),
                  [](const std::string& a, const std::string& b) { return asciiLower(a) < asciiLower(b); });
        for (const auto& variable : variables)
            writeOutputLine(variable);
        return 0;
    }
    if (startsWithWord(text, "/a") || startsWithWord(text, "/p")) {
        writeErrorLine("set /A and set /P are not supported by this interpreter.");
        return 1;
    }
    // set "a=b" x gives a=b. Text after the last quote is dropped. With only the opening quote
    // (close is 0), the text after it is kept.
    if (text.front() == '"') {
        std::size_t close = text.rfind('"');
        text = close > 0 ? text.substr(1, close - 1) : text.substr(1);
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        bool any = false;
        for (char** e = environ; e && *e; ++e) {
            std::string_view variable = *e;
            // For example, set pa lists each variable whose entry starts with pa, in any case and
            // in the environment's order.
            if (variable.size() >= text.size() && equalsIgnoreCase(variable.substr(0, text.size()), text)) {
                writeOutputLine(variable);
                any = true;
            }
        }
        if (!any) {
            writeErrorLine("Environment variable " + text + " not defined");
            return 1;
        }
        return 0;
    }
    const std::string name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    // An empty value removes the variable: set x= unsets x.
    if (value.empty())
        ::unsetenv(name.c_str());
    else if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
        writeErrorLine(syntaxError);
        return 1;
    }
    return 0;
}

} // namespace ozo::cmd
