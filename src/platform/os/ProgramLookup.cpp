/*
 * Turns a Windows-style command line into a launch plan on POSIX: the program file to run, its
 * arguments as raw text and split by Windows rules, and whether it needs a console.
 * planCommandLine strips leading blanks, then takes a quoted program name or tries ever longer
 * space-ended prefixes, handing each to Resolver::plan. A Resolver fixes the current folder and
 * search path once, from the context or this process. It finds files through the case-insensitive
 * resolvePath and maps special bare names (explorer, notepad, wscript) and file kinds (batch
 * files, Windows programs, native executables) to the program that runs them. findOnSearchPath and
 * rawArgumentsOfThisProcess are also used on their own.
 */
#include "ProgramLookup.h"

#include "CurrentFolder.h"
#include "FileSystem.h"

#include "core/PathStyle.h"
#include "core/Quoting.h"

#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ozo::os {

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    // The size check keeps substr in range; "RUN.BAT" against ".bat" compares ".BAT" with ".bat"
    // and matches.
    return text.size() >= suffix.size() && equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// On Windows any existing file counts; on POSIX stat follows links, and the target must be a
// regular file this process may execute, so a folder with its execute bit set is refused.
bool isExecutableFile(const std::string& path)
{
#ifdef _WIN32
    return isFile(path);
#else
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
#endif
}

std::string processSearchPath()
{
    const char* path = std::getenv("PATH");
    // Only an unset PATH takes the fixed system folders; a set but empty PATH is returned as it
    // is.
    return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

// Entries are split on ':' and empty ones dropped; the loop runs once more at start == size so the
// last entry is kept, e.g. "/a::/b:" gives "/a" and "/b".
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

// Holds the context by reference, so the context must outlive the resolver; planCommandLine builds
// and uses it within one call.
class Resolver {
public:
    // Empty context fields fall back to this process's current folder and PATH, read once here so
    // every lookup for one command line sees the same values.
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
        // A name with a slash is a path: absolute as given, otherwise joined to the current
        // folder; any file is accepted here, executable or not, and plan checks the kind
        // afterwards.
        if (name.find('/') != std::string_view::npos) {
            std::string path = name.front() == '/' ? std::string(name) : joinPath(PathStyle::Posix, m_current, name);
            path = resolvePath(path);
            if (isFile(path))
                return path;
            return std::nullopt;
        }
        // Bare names are searched in the application folder, the current folder, three system
        // folders, then the search path; the first hit wins, so the current folder comes before
        // PATH.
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
            // A found file must be executable or end in ".bat", ".exe" or ".com".
            if (isFile(path) && (isExecutableFile(path) || isRunnableByExtension(path)))
                return path;
        }
        return std::nullopt;
    }

    static bool isRunnableByExtension(std::string_view path)
    {
        return endsWithIgnoringCase(path, ".bat") || endsWithIgnoringCase(path, ".exe")
            || endsWithIgnoringCase(path, ".com");
    }

    // Only the search path is searched here, not the application or current folder; used for
    // helper programs.
    std::optional<std::string> onSearchPath(std::string_view name) const
    {
        return findOnSearchPath(name, m_searchPath);
    }

    // The plan for a program text and the argument text that follows it.
    std::optional<LaunchPlan> plan(std::string_view programText, std::string_view rest, std::string* error) const
    {
        // Special names apply only to bare names, so "./explorer" is looked up as a file.
        const bool bare = programText.find('/') == std::string_view::npos;
        const std::string arguments = trimLeft(rest);
        // The rest of the line is one target, e.g. "explorer /tmp/a b " opens "/tmp/a b".
        if (bare && (equalsIgnoreCase(programText, "explorer.exe") || equalsIgnoreCase(programText, "explorer")))
            return opener(trimBoth(arguments), error);
        if (bare && (equalsIgnoreCase(programText, "notepad") || equalsIgnoreCase(programText, "notepad.exe")))
            return textEditor(arguments, error);

        auto file = findFile(programText);
        // wscript goes to wine only when no file of that name was found.
        if (!file) {
            if (bare && (equalsIgnoreCase(programText, "wscript") || equalsIgnoreCase(programText, "wscript.exe")))
                return throughWine("wscript", arguments, error);
            return std::nullopt;
        }
        if (endsWithIgnoringCase(*file, ".bat") || endsWithIgnoringCase(*file, ".cmd")) {
            auto interpreter = findFile("cmd");
            if (!interpreter) {
                setError(error, "no command interpreter \"cmd\" to run " + *file);
                return std::nullopt;
            }
            LaunchPlan plan;
            plan.program = *interpreter;
            plan.rawArguments = "/c " + quoteWindowsArgument(*file) + (arguments.empty() ? "" : " " + arguments);
            plan.arguments = {"/c", *file};
            for (auto& argument : splitWindowsArguments(arguments))
                plan.arguments.push_back(std::move(argument));
            plan.console = true;
            return plan;
        }
        // A file named ".exe" or ".com" that is a native ELF program runs directly; any other goes
        // to wine.
        if ((endsWithIgnoringCase(*file, ".exe") || endsWithIgnoringCase(*file, ".com")) && !isElf(*file))
            return throughWine(*file, arguments, error);
        if (!isExecutableFile(*file)) {
            setError(error, *file + " is not a program");
            return std::nullopt;
        }
        LaunchPlan plan;
        plan.program = *file;
        plan.rawArguments = arguments;
        // Native programs also get their arguments split by Windows rules.
        plan.arguments = splitWindowsArguments(arguments);
        std::string_view base = lastComponent(PathStyle::Posix, *file);
        // These base names get a console of their own.
        plan.console = base == "cmd" || base == "ApplyPPF3" || base == "MakePPF3";
        return plan;
    }

private:
    static void setError(std::string* error, std::string text)
    {
        if (error)
            *error = std::move(text);
    }

    // An unreadable or short file counts as not ELF; the first four bytes are compared with the
    // ELF magic.
    static bool isElf(const std::string& path)
    {
        auto bytes = readWholeFile(path);
        return bytes && bytes->size() >= 4 && bytes->compare(0, 4, "\x7f" "ELF") == 0;
    }

    // The target is passed as one argument, never split.
    std::optional<LaunchPlan> opener(const std::string& target, std::string* error) const
    {
        auto program = onSearchPath("xdg-open");
        if (!program) {
            setError(error, "no desktop opener (xdg-open) is installed");
            return std::nullopt;
        }
        LaunchPlan plan;
        plan.program = *program;
        plan.rawArguments = target;
        plan.arguments = {target};
        return plan;
    }

    // The first editor found on the search path in this order is used, with xdg-open last.
    std::optional<LaunchPlan> textEditor(const std::string& arguments, std::string* error) const
    {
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
        setError(error, "no text editor is installed");
        return std::nullopt;
    }

    // The program path becomes wine's first argument; in the raw text it is quoted by Windows
    // rules.
    std::optional<LaunchPlan> throughWine(const std::string& program, const std::string& arguments,
                                          std::string* error) const
    {
        auto wine = onSearchPath("wine");
        if (!wine) {
            setError(error, program + " is a Windows program and wine is not installed");
            return std::nullopt;
        }
        LaunchPlan plan;
        plan.program = *wine;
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

// An empty search path means this process's PATH; names are joined as given, without
// case-insensitive resolution, and the file must be executable.
std::optional<std::string> findOnSearchPath(std::string_view name, std::string_view searchPath)
{
    std::string path = searchPath.empty() ? processSearchPath() : std::string(searchPath);
    for (const auto& folder : splitSearchPath(path)) {
        std::string candidate = joinPath(PathStyle::Posix, folder, name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<LaunchPlan> planCommandLine(std::string_view commandLine, const LookupContext& context,
                                          std::string* error)
{
    Resolver resolver(context);
    std::string_view line = commandLine;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty()) {
        if (error)
            *error = "the command line is empty";
        return std::nullopt;
    }
    // The program ends at the next quote, or at the end of the line when none closes it; the rest
    // starts right after the quote.
    if (line.front() == '"') {
        std::size_t close = line.find('"', 1);
        std::string_view program = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        std::string_view rest = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
        auto plan = resolver.plan(program, rest, error);
        // Only a plan that left no error of its own gets the generic "cannot find" message.
        if (!plan && error && error->empty())
            *error = "cannot find the program \"" + std::string(program) + "\"";
        return plan;
    }
    // Prefixes ending at each space are tried shortest first, e.g. "/opt/my tool/run -x" tries
    // "/opt/my", then plans "/opt/my tool/run" with rest " -x".
    std::size_t end = 0;
    for (;;) {
        end = line.find(' ', end);
        std::string_view program = line.substr(0, end);
        std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
        std::string attemptError;
        if (auto plan = resolver.plan(program, rest, &attemptError))
            return plan;
        // A prefix that was found but could not be planned (no wine, no cmd) stops the search
        // instead of trying longer prefixes.
        if (!attemptError.empty()) {
            if (error)
                *error = attemptError;
            return std::nullopt;
        }
        if (end == std::string_view::npos)
            break;
        ++end;
    }
    if (error)
        *error = "cannot find the program of \"" + std::string(line) + "\"";
    return std::nullopt;
}

// The raw text from the environment variable is used only when splitting it gives exactly argv;
// otherwise argv is joined again with Windows quoting.
std::string rawArgumentsOfThisProcess(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const char* raw = std::getenv(rawArgumentsVariable)) {
        if (splitWindowsArguments(raw) == arguments)
            return raw;
    }
    return joinWindowsArguments(arguments);
}

} // namespace ozo::os
