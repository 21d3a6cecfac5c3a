/*
 * Turns a Windows-style command line into a LaunchPlan on POSIX. planCommandLine strips leading
 * blanks, then picks the program text: the quoted part, or growing prefixes of the line. It hands
 * each candidate to a Resolver built from the LookupContext. Resolver::plan maps a few well-known
 * names, finds the file, and chooses among a batch interpreter, wine or a direct run. A
 * no_such_file_or_directory failure lets planCommandLine try the next prefix, while any other
 * failure ends the search.
 */
#include "platform/os/posix/ProgramLookup.h"

#include "platform/os/CurrentFolder.h"
#include "platform/os/Files.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Process.h"

#include "core/PathStyle.h"
#include "core/Quoting.h"

#include <cstdlib>
#include <cstring>

namespace ozo::os {

namespace {

// No program of that name: the next candidate may be tried.
Failure notFound(std::string reason)
{
    // This error code is the one isNotFound tests, and it is the only failure that makes
    // planCommandLine go on to a longer prefix.
    return failure(std::move(reason), std::make_error_code(std::errc::no_such_file_or_directory));
}

bool isNotFound(const Failure& failure)
{
    return failure.code == std::errc::no_such_file_or_directory;
}

// A program was found and cannot be run here.
Failure cannotRun(std::string reason)
{
    // A code other than not-found, so that planCommandLine stops at a prefix that names an
    // existing but unrunnable file instead of trying longer prefixes.
    return failure(std::move(reason), std::make_error_code(std::errc::executable_format_error));
}

std::string processSearchPath()
{
    const char* path = std::getenv("PATH");
    // The fallback applies only when PATH is unset; a PATH set to the empty string is returned as
    // is and yields no folders.
    return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

// Empty entries are dropped rather than meaning the current folder. For example, "a::b:" gives
// {"a", "b"}. The final pass reaches start 6 > size 5 and ends, and the `<=` lets the text after
// the last colon be taken.
std::vector<std::string> splitSearchPath(std::string_view searchPath)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos)
            end = searchPath.size();
        if (end > start)
            folders.emplace_back(searchPath.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::string trimLeft(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return std::string(text.substr(i));
}

std::string trimBoth(std::string_view text)
{
    std::string result = trimLeft(text);
    while (!result.empty() && (result.back() == ' ' || result.back() == '\t'))
        result.pop_back();
    return result;
}

class Resolver {
public:
    // The context is held by reference, so it must outlive the Resolver; the fallbacks are
    // computed once here, not on each lookup.
    explicit Resolver(const LookupContext& context)
        : m_context(context)
        , m_current(context.currentFolder.empty() ? currentFolder() : context.currentFolder)
        , m_searchPath(context.searchPath.empty() ? processSearchPath() : context.searchPath)
    {
    }

    // A file named by the text: a path (relative to the current folder) or a
    // bare name looked up in the usual folders.
    std::optional<std::string> findFile(std::string_view name) const
    {
        if (name.empty())
            return std::nullopt;
        // A name with a slash is only checked to be a regular file here; plan() decides later
        // whether it can run.
        if (name.find('/') != std::string_view::npos) {
            std::string path = name.front() == '/' ? std::string(name) : joinPath(PathStyle::Posix, m_current, name);
            path = resolvePath(path);
            if (isFile(path))
                return path;
            return std::nullopt;
        }
        // The search order is application folder, current folder, the three system folders, then
        // the search path. The first hit wins, so a same-named file in the current folder shadows
        // one on PATH.
        std::vector<std::string> folders;
        if (!m_context.applicationFolder.empty())
            folders.push_back(m_context.applicationFolder);
        folders.push_back(m_current);
        for (const char* system : {"/usr/local/bin", "/usr/bin", "/bin"})
            folders.emplace_back(system);
        for (auto& folder : splitSearchPath(m_searchPath))
            folders.push_back(folder);
        for (const auto& folder : folders) {
            std::string path = resolvePath(joinPath(PathStyle::Posix, folder, name));
            // A .bat or Windows program name is accepted without its execute bit, because it is
            // run through an interpreter or wine rather than directly.
            if (isFile(path) && (isExecutableFile(path) || isRunnableByExtension(path)))
                return path;
        }
        return std::nullopt;
    }

    static bool isRunnableByExtension(std::string_view path)
    {
        return endsWithIgnoringCase(path, ".bat") || namesWindowsProgram(path);
    }

    std::optional<std::string> onSearchPath(std::string_view name) const
    {
        return findOnSearchPath(name, m_searchPath);
    }

    // The plan for a program text and the argument text that follows it; a
    // failure that isNotFound() when the text names no program.
    Result<LaunchPlan> plan(std::string_view programText, std::string_view rest) const
    {
        // Only bare names (no slash) are eligible for the explorer, notepad and wscript mappings;
        // a path to such a file is treated like any other.
        const bool bare = programText.find('/') == std::string_view::npos;
        const std::string arguments = trimLeft(rest);
        // explorer.exe takes the rest of its line as one path, less one pair
        // of double quotes around it; the opener is handed the spelling that
        // exists on disk.
        if (bare && (equalsIgnoreCase(programText, "explorer.exe") || equalsIgnoreCase(programText, "explorer")))
            return opener(resolvePath(withoutSurroundingQuotes(trimBoth(arguments))));
        // The editor gets the argument text split by the Windows rules.
        if (bare && (equalsIgnoreCase(programText, "notepad") || equalsIgnoreCase(programText, "notepad.exe")))
            return textEditor(arguments);

        // A wscript found on disk runs like any other program; wine's wscript is used only when
        // none is found.
        auto file = findFile(programText);
        if (!file) {
            if (bare && (equalsIgnoreCase(programText, "wscript") || equalsIgnoreCase(programText, "wscript.exe")))
                return throughWine("wscript", arguments);
            return notFound("cannot find the program \"" + std::string(programText) + "\"");
        }
        // The argument vector carries the batch path unquoted, while rawArguments carries it as
        // quoteIfSpecial renders it for the interpreter's own line.
        if (namesBatchFile(*file)) {
            auto interpreter = findFile("cmd");
            if (!interpreter)
                return cannotRun("no command interpreter \"cmd\" to run " + *file);
            // The interpreter reads the batch file's path as part of its own
            // line: quoted by the one rule for paths on such lines, and
            // refused where no quotes make it safe.
            if (holdsUnquotableCharacter(*file))
                return cannotRun("the batch file " + *file
                                 + " holds a double quote or a percent sign, which the interpreter cannot be given");
            LaunchPlan plan;
            plan.program = *interpreter;
            plan.rawArguments = "/c " + quoteIfSpecial(*file) + (arguments.empty() ? "" : " " + arguments);
            plan.arguments = {"/c", *file};
            for (auto& argument : splitWindowsArguments(arguments))
                plan.arguments.push_back(std::move(argument));
            plan.console = true;
            return plan;
        }
        // A .exe or .com that is really an ELF binary skips wine and falls through to the
        // execute-bit check.
        if (namesWindowsProgram(*file) && !isElf(*file))
            return throughWine(*file, arguments);
        if (!isExecutableFile(*file))
            return cannotRun(*file + " is not a program");
        LaunchPlan plan;
        plan.program = *file;
        plan.rawArguments = arguments;
        plan.arguments = splitWindowsArguments(arguments);
        std::string_view base = lastComponent(PathStyle::Posix, *file);
        // Only these base names are marked console; Process.cpp's wrapInTerminal reads this flag
        // to decide on a terminal window.
        plan.console = base == "cmd" || base == "ApplyPPF3" || base == "MakePPF3";
        return plan;
    }

private:
    static bool isElf(const std::string& path)
    {
        auto file = ExistingFile::open(path, ExistingFile::Access::Read);
        char magic[4];
        // An unopenable or shorter-than-four-byte file counts as not ELF, so it goes to wine.
        return file && file->readAt(0, magic, sizeof magic) && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
    }

    Result<LaunchPlan> opener(const std::string& target) const
    {
        // The opener is looked up only on the search path, not in the application or current
        // folder.
        auto program = onSearchPath("xdg-open");
        if (!program)
            return cannotRun("no desktop opener (xdg-open) is installed");
        LaunchPlan plan;
        plan.program = *program;
        plan.rawArguments = target;
        plan.arguments = {target};
        return plan;
    }

    Result<LaunchPlan> textEditor(const std::string& arguments) const
    {
        // The first editor present in this order wins, with xdg-open as the last resort.
        for (const char* editor : {"gnome-text-editor", "gedit", "kate", "mousepad", "pluma", "xed", "featherpad",
                                   "leafpad", "xdg-open"}) {
            if (auto program = onSearchPath(editor)) {
                LaunchPlan plan;
                plan.program = *program;
                plan.rawArguments = arguments;
                plan.arguments = splitWindowsArguments(arguments);
                return plan;
            }
        }
        return cannotRun("no text editor is installed");
    }

    Result<LaunchPlan> throughWine(const std::string& program, const std::string& arguments) const
    {
        auto wine = onSearchPath("wine");
        if (!wine)
            return cannotRun(program + " is a Windows program and wine is not installed");
        LaunchPlan plan;
        plan.program = *wine;
        // The program is quoted with the Windows rules in the raw text, and it comes first in the
        // argument vector so wine receives it as the program to run.
        plan.rawArguments = quoteWindowsArgument(program) + (arguments.empty() ? "" : " " + arguments);
        plan.arguments = {program};
        for (auto& argument : splitWindowsArguments(arguments))
            plan.arguments.push_back(std::move(argument));
        return plan;
    }

    const LookupContext& m_context;
    std::string m_current;
    std::string m_searchPath;
};

} // namespace

std::optional<std::string> findOnSearchPath(std::string_view name, std::string_view searchPath)
{
    // Unlike findFile, only the search path folders are tried here.
    std::string path = searchPath.empty() ? processSearchPath() : std::string(searchPath);
    for (const auto& folder : splitSearchPath(path)) {
        std::string candidate = joinPath(PathStyle::Posix, folder, name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

Result<LaunchPlan> planCommandLine(std::string_view commandLine, const LookupContext& context)
{
    Resolver resolver(context);
    std::string_view line = commandLine;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    // The empty-line failure is not-found, so callers see the same code as for an unknown program.
    if (line.empty())
        return notFound("the command line is empty");
    // Without a closing quote, the rest of the line is the program and there are no arguments. For
    // example, `"/opt/my app/run" -v` gives the program "/opt/my app/run" and the rest " -v".
    if (line.front() == '"') {
        std::size_t close = line.find('"', 1);
        std::string_view program = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        std::string_view rest = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
        return resolver.plan(program, rest);
    }
    std::size_t end = 0;
    // For "my tool.bat x", the loop tries "my", then "my tool.bat", then the whole line. After
    // each not-found attempt, end moves one past the blank it stopped at.
    for (;;) {
        end = line.find(' ', end);
        std::string_view program = line.substr(0, end);
        std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
        auto plan = resolver.plan(program, rest);
        // Success or any failure other than not-found ends the search immediately.
        if (plan || !isNotFound(plan.failure()))
            return plan;
        if (end == std::string_view::npos)
            break;
        ++end;
    }
    // Reached only when even the whole line named no program.
    return notFound("cannot find the program of \"" + std::string(line) + "\"");
}

std::string rawArgumentsOfThisProcess(int argc, char** argv)
{
    // argv[0] is the program itself and is left out.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const char* raw = std::getenv(rawArgumentsVariable)) {
        // The raw text is used only when it splits back into exactly these arguments, so a value
        // inherited in the environment that does not match this process's argv is ignored.
        if (splitWindowsArguments(raw) == arguments)
            return raw;
    }
    return joinWindowsArguments(arguments);
}

} // namespace ozo::os
