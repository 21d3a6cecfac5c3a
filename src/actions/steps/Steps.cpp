/*
 * Shared steps of the handlers: checks that show a message and return false before anything runs,
 * checks of a file typed or chosen in a box, and running a command while a busy window shows
 * progress. startAndWait picks one progress source, a tool's progress file or a count of finished
 * copies, hands it to Platform::waitFor and returns the exit status. runAndWait turns a start
 * failure into a couldNotStartLine held in CommandRun, and whyCopyFailed reads the files to
 * explain a failed copy.
 */
#include "actions/steps/Steps.h"

#include "core/AppPaths.h"
#include "core/InputChecks.h"
#include "core/MapCommands.h"
#include "core/Quoting.h"

#include <vector>

namespace ozo::steps {

std::optional<std::string> chosenFileProblem(Platform& platform, const std::string& text, const std::string& what)
{
    // Cheapest checks first: an empty or placeholder text, then one commandNameProblem rejects,
    // and only then the file system.
    if (text.empty() || isPlaceholder(text))
        return "Please choose " + what + " first.";
    if (auto problem = commandNameProblem(text))
        return problem;
    // pathExists without fileExists means something is there that is not a regular file, such as a
    // folder, which gets its own message.
    if (!platform.fileExists(text))
        return platform.pathExists(text) ? notARegularFileMessage(text) : "Can't find the file \"" + text + "\".";
    return std::nullopt;
}

std::string notARegularFileMessage(const std::string& path)
{
    return "Can't use \"" + path + "\": it is not a regular file.";
}

bool sameByTimeAndLength(Platform& platform, const std::string& original, const std::string& copy)
{
    auto a = platform.fileFacts(original);
    // The copy is queried only when the original could be; a missing file on either side gives
    // false, never a match.
    auto b = a ? platform.fileFacts(copy) : std::nullopt;
    return a && b && !filesDiffer(a->modifiedSeconds, a->length, b->modifiedSeconds, b->length);
}

bool requireDesktopOpener(Platform& platform, const std::string& what)
{
    // An engaged result holds the reason text that the message quotes.
    const auto missing = platform.desktopOpenerMissing();
    if (!missing)
        return true;
    platform.showMessage("Can't open " + what + ": " + *missing
                         + ". Install one (the package xdg-utils on most systems) and try again.");
    return false;
}

bool requireCommandFolder(Platform& platform, const std::string& folder)
{
    if (!holdsUnquotableCharacter(folder))
        return true;
    platform.showMessage(unquotableFolderMessage(folder));
    return false;
}

bool checkWritableFolders(Platform& platform)
{
    std::vector<std::string> folders{platform.applicationFolder()};
    // The maps folder is added only when it resolves, and without trailing separators.
    if (auto maps = resolveMapsFolder(platform.pathStyle(), platform.applicationFolder()))
        folders.push_back(withoutTrailingSeparator(platform.pathStyle(), *maps));
    for (const std::string& folder : folders) {
        // Missing folders are skipped; the first unwritable one ends the loop with a single
        // message.
        if (!platform.folderExists(folder) || platform.canWriteIn(folder))
            continue;
        platform.showMessage("Ozodeck cannot write in the folder \"" + folder
                             + "\", so backups, patches, settings and map changes would fail there. "
                               "Windows keeps the folders under \"Program Files\" read-only for programs "
                               "that are not started as administrator: move the game folder elsewhere "
                               "(for example C:\\Games\\Halo), or start Ozodeck as administrator.");
        return false;
    }
    return true;
}

std::string programOf(std::string_view commandLine)
{
    std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    // With no closing quote the rest of the text is taken; `"a b" c` gives a b.
    if (commandLine[begin] == '"') {
        const std::size_t close = commandLine.find('"', begin + 1);
        return std::string(commandLine.substr(begin + 1, close == std::string_view::npos ? close : close - begin - 1));
    }
    // Unquoted, the first blank or tab ends the name: `tool -x` gives tool.
    const std::size_t end = commandLine.find_first_of(" \t", begin);
    return std::string(commandLine.substr(begin, end == std::string_view::npos ? end : end - begin));
}

std::string recordedProgramOf(std::string_view commandLine)
{
    const std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin != std::string_view::npos && commandLine[begin] == '"')
        return programOf(commandLine);
    // Only the ends are trimmed, so a path holding blanks stays whole.
    const std::size_t end = commandLine.find_last_not_of(" \t");
    return begin == std::string_view::npos ? std::string() : std::string(commandLine.substr(begin, end - begin + 1));
}

std::string couldNotStartLine(const std::string& program, const Failure& why)
{
    std::string reason = why.reason;
    // Trailing dots, blanks and line ends go, so "Access is denied.\r\n" ends with exactly one
    // dot; an empty reason gets a stock phrase.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\n'
                               || reason.back() == '\r'))
        reason.pop_back();
    if (reason.empty())
        reason = "no reason was given";
    return "Could not start \"" + program + "\": " + reason + ".";
}

std::string couldNotStartMessage(const std::string& sentence, const std::string& program, const Failure& why)
{
    return sentence + "\n" + couldNotStartLine(program, why);
}

std::string CommandRun::explained(const std::string& sentence) const
{
    // A command that started but failed leaves the sentence alone; one that could not start adds
    // the reason on its own line.
    return notStarted ? sentence + "\n" + *notStarted : sentence;
}

bool requireMapAndFile(Platform& platform, const std::string& name, const std::string& chooseMapMessage,
                       const std::string& file, const std::string& what)
{
    // The map is checked first: without one the file is not looked at.
    if (name.empty()) {
        platform.showMessage(chooseMapMessage);
        return false;
    }
    if (auto problem = chosenFileProblem(platform, file, what)) {
        platform.showMessage(*problem);
        return false;
    }
    return true;
}

std::string typedFile(Platform& platform, const std::string& typed)
{
    // Quotes are stripped before the relative check, so a quoted relative path is still joined.
    const std::string text = withoutSurroundingQuotes(typed);
    // Absolute paths and placeholders are kept as typed, so a placeholder is still recognized by
    // its text later.
    if (!isRelativePath(platform.pathStyle(), text) || isPlaceholder(text))
        return text;
    // A relative x.map becomes the application folder joined with x.map, whatever folder is
    // current.
    return joinPath(platform.pathStyle(), platform.applicationFolder(), text);
}

WaitShows WaitShows::saying(std::string doing)
{
    WaitShows shows;
    shows.doing = std::move(doing);
    return shows;
}

WaitShows WaitShows::tool(std::string doing)
{
    // tool and copying start from saying, so all three set doing the same way.
    WaitShows shows = saying(std::move(doing));
    shows.toolProgress = true;
    return shows;
}

WaitShows WaitShows::copying(std::string doing, std::vector<CopiedFile> copies)
{
    WaitShows shows = saying(std::move(doing));
    shows.copies = std::move(copies);
    return shows;
}

namespace {

// Counts the copies that a command has finished, by their targets' change
// stamps noted before it started.
class CopiesWatch {
public:
    CopiesWatch(Platform& platform, const std::vector<CopiedFile>& copies) : m_platform(platform), m_copies(copies)
    {
        // Stamps are noted at construction, which must come before the command starts; a target
        // with no stamp stores an empty one, and any stamp seen later then counts as a change.
        for (const CopiedFile& copy : copies)
            m_before.push_back(platform.changeStamp(copy.target));
        m_finished.assign(copies.size(), false);
    }

    WorkProgress progress()
    {
        std::uint64_t done = 0;
        for (std::size_t i = 0; i < m_copies.size(); ++i) {
            // A copy once found finished is not checked again, so the count never goes down.
            if (!m_finished[i]) {
                const auto now = m_platform.changeStamp(m_copies[i].target);
                // Both tests are needed: a new stamp alone may catch a half-written copy, and
                // equal time and length alone would count a target that was already the same. With
                // three copies and one finished, progress gives 1 of 3.
                m_finished[i] = now && now != m_before[i]
                    && sameByTimeAndLength(m_platform, m_copies[i].source, m_copies[i].target);
            }
            done += m_finished[i] ? 1 : 0;
        }
        return WorkProgress{done, m_copies.size()};
    }

private:
    Platform& m_platform;
    // Refers to the caller's vector, which must outlive the watch; startAndWait passes
    // shows.copies.
    const std::vector<CopiedFile>& m_copies;
    std::vector<std::optional<ChangeStamp>> m_before;
    std::vector<bool> m_finished;
};

// A progress file of the program's own for one run of a tool: made empty
// before the run, removed after it. Without one (it could not be made) the
// tool runs as before and the window shows no amount.
class ProgressFile {
public:
    explicit ProgressFile(Platform& platform) : m_platform(platform)
    {
        // When no file can be made the path stays empty, which tells startAndWait to show no
        // amount and the destructor to delete nothing.
        if (auto made = platform.createTemporaryFile())
            m_path = std::move(*made);
    }
    ~ProgressFile()
    {
        // The destructor runs on every way out of startAndWait, a failed start included.
        if (!m_path.empty())
            m_platform.deleteFile(m_path);
    }
    // Copying is deleted so the file is deleted by one owner only.
    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;

    const std::string& path() const { return m_path; }
    // The record, read twice: a read that meets the tool rewriting it can
    // mix the old digits with the new ones and still look whole, and then
    // the two reads differ; such a pair tells nothing.
    std::optional<WorkProgress> progress() const
    {
        auto first = m_platform.readFile(m_path);
        auto second = m_platform.readFile(m_path);
        // A failed read or a differing pair gives no progress for this call.
        if (!first || !second || *first != *second)
            return std::nullopt;
        return readProgressRecord(*first);
    }

private:
    Platform& m_platform;
    std::string m_path;
};

} // namespace

Result<int> startAndWait(Platform& platform, const std::string& commandLine, WindowStyle style,
                         const WaitShows& shows)
{
    // Both helpers live in this frame so the lambdas below can refer to them; shown must not be
    // used after this function returns.
    std::optional<ProgressFile> progressFile;
    if (shows.toolProgress)
        progressFile.emplace(platform);
    std::optional<CopiesWatch> copies;
    if (!shows.copies.empty())
        copies.emplace(platform, shows.copies);

    WaitShown shown;
    shown.doing = shows.doing;
    // A usable progress file wins over counting copies, and only the copy count sets counts; when
    // both are asked for and the file could not be made, copies are counted.
    if (progressFile && !progressFile->path().empty())
        shown.progress = [&] { return progressFile->progress(); };
    else if (copies) {
        shown.progress = [&]() -> std::optional<WorkProgress> { return copies->progress(); };
        shown.counts = true;
    }
    // The progress file's path goes to runCommand only when one exists, else an empty string.
    auto command = platform.runCommand(commandLine, style, true, progressFile ? progressFile->path() : std::string());
    // Returning here still runs the ProgressFile destructor, which removes the file.
    if (!command)
        return command.failure();
    return platform.waitFor(**command, shown);
}

CommandRun runAndWait(Platform& platform, const std::string& commandLine, WindowStyle style, const WaitShows& shows)
{
    auto status = startAndWait(platform, commandLine, style, shows);
    // Status is 0 when the command did not start, yet ok() is false because notStarted is set.
    if (!status)
        return CommandRun{couldNotStartLine(programOf(commandLine), status.failure()), 0};
    return CommandRun{std::nullopt, *status};
}

bool requireBackupCopy(Platform& platform, const std::string& name)
{
    const std::string backup = backupCopyPath(platform.pathStyle(), platform.applicationFolder(), name);
    if (platform.fileExists(backup))
        return true;
    // The message names both the map and the backup path that was looked for.
    platform.showMessage("There is no backup copy of " + name + ".map (" + backup + "). Use \"Backup All Maps\" first.");
    return false;
}

bool requireWritableMaps(Platform& platform, const std::vector<std::string>& maps)
{
    const PathStyle style = platform.pathStyle();
    std::vector<std::string> readOnly;
    for (const std::string& map : maps)
        if (platform.isReadOnly(map))
            readOnly.emplace_back(lastComponent(style, map));
    if (readOnly.empty())
        return true;
    // Reached only with a read-only map, so maps.front() exists; its folder stands for all the
    // maps.
    const std::string folder(parentPath(style, maps.front()));
    std::string names;
    // Joins with ", ": a.map, then a.map, b.map.
    for (const std::string& name : readOnly)
        names += (names.empty() ? "" : ", ") + name;
    const bool one = readOnly.size() == 1;
    platform.showMessage(names + (one ? " is" : " are") + " read-only in the folder \"" + folder + "\", which protects "
                         + (one ? "it" : "them") + ": Ozodeck does not replace a read-only map. Nothing was changed. "
                         + "To change " + (one ? "it" : "them") + ", make " + (one ? "it" : "them")
                         + " writable first (on Windows, untick \"Read-only\" in the file's Properties).");
    return false;
}

std::string whyCopyFailed(Platform& platform, const std::string& source, const std::string& target, int status)
{
    const PathStyle style = platform.pathStyle();
    // The folder is worked out once for the checks and the message alike.
    const std::string folder = withoutTrailingSeparator(style, std::string(parentPath(style, target)));
    // Causes are tested from the most basic: a vanished source comes before folder problems, and a
    // missing folder before the read-only and write checks.
    if (!platform.fileExists(source))
        return "the file \"" + source + "\" is not there any more";
    if (!platform.folderExists(folder))
        return "the folder \"" + folder + "\" does not exist";
    if (platform.isReadOnly(target))
        return std::string(lastComponent(style, target)) + " is read-only there";
    if (!platform.canWriteIn(folder))
        return "Ozodeck cannot write in the folder \"" + folder + "\"";
    // The exit status appears only when the files show no cause.
    return "the copy ended with exit status " + std::to_string(status)
        + ": the file could not be read, or the disk is full";
}

bool mayReplace(Platform& platform, const std::string& path, const std::string& fileName, const std::string& where)
{
    // The question is asked only for a file that already exists.
    return !platform.fileExists(path) || platform.askYesNo(fileName + " already exists in " + where + ". Replace it?");
}

std::string withoutTrailingSeparator(PathStyle style, std::string folder)
{
    // A lone root separator is kept: "/" stays "/", and "/games/maps//" becomes "/games/maps"
    // where the separator is "/".
    while (folder.size() > 1 && isSeparator(style, folder.back()))
        folder.pop_back();
    return folder;
}

bool liesIn(PathStyle style, const std::string& file, const std::string& folder)
{
    // Both sides lose trailing separators first, so a file's folder /g/maps matches the folder
    // given as /g/Maps/.
    return equalsIgnoreCase(withoutTrailingSeparator(style, std::string(parentPath(style, file))),
                            withoutTrailingSeparator(style, folder));
}

} // namespace ozo::steps
