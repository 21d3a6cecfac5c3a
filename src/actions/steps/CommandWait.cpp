#include "actions/steps/CommandWait.h"

#include "actions/steps/Compare.h"
#include "actions/steps/CouldNotStart.h"
#include "actions/steps/Paths.h"

namespace ozo::steps {

std::string CommandRun::explained(const std::string& sentence) const
{
    return notStarted ? sentence + "\n" + *notStarted : sentence;
}

WaitShows WaitShows::saying(std::string doing)
{
    WaitShows shows;
    shows.doing = std::move(doing);
    return shows;
}

WaitShows WaitShows::tool(std::string doing)
{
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
        for (const CopiedFile& copy : copies)
            m_before.push_back(platform.changeStamp(copy.target));
        m_finished.assign(copies.size(), false);
    }

    WorkProgress progress()
    {
        std::uint64_t done = 0;
        for (std::size_t i = 0; i < m_copies.size(); ++i) {
            if (!m_finished[i]) {
                const auto now = m_platform.changeStamp(m_copies[i].target);
                m_finished[i] = now && now != m_before[i]
                    && Compare(m_platform, m_copies[i].source, m_copies[i].target) == CompareResult::Same;
            }
            done += m_finished[i] ? 1 : 0;
        }
        return WorkProgress{done, m_copies.size()};
    }

private:
    Platform& m_platform;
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
        if (auto made = platform.createTemporaryFile())
            m_path = std::move(*made);
    }
    ~ProgressFile()
    {
        // A record left in the system's temporary folder holds a few digits,
        // touches no file of the player's and is named to no later run: the
        // step's own message has nothing to add about it.
        if (!m_path.empty())
            static_cast<void>(m_platform.deleteFile(m_path));
    }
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
    std::optional<ProgressFile> progressFile;
    if (shows.toolProgress)
        progressFile.emplace(platform);
    std::optional<CopiesWatch> copies;
    if (!shows.copies.empty())
        copies.emplace(platform, shows.copies);

    WaitShown shown;
    shown.doing = shows.doing;
    if (progressFile && !progressFile->path().empty())
        shown.progress = [&] { return progressFile->progress(); };
    else if (copies) {
        shown.progress = [&]() -> std::optional<WorkProgress> { return copies->progress(); };
        shown.counts = true;
    }
    auto command = platform.runCommand(commandLine, style, true, progressFile ? progressFile->path() : std::string());
    if (!command)
        return command.failure();
    return platform.waitFor(**command, shown);
}

CommandRun runAndWait(Platform& platform, const std::string& commandLine, WindowStyle style, const WaitShows& shows)
{
    auto status = startAndWait(platform, commandLine, style, shows);
    if (!status)
        return CommandRun{couldNotStartLine(programOf(commandLine), status.failure()), 0};
    return CommandRun{std::nullopt, *status};
}

std::string whyCopyFailed(Platform& platform, const std::string& source, const std::string& target, int status)
{
    const PathStyle style = platform.pathStyle();
    const std::string folder = withoutTrailingSeparator(style, std::string(parentPath(style, target)));
    if (!platform.fileExists(source))
        return "the file \"" + source + "\" is not there any more";
    if (!platform.folderExists(folder))
        return "the folder \"" + folder + "\" does not exist";
    if (platform.isReadOnly(target))
        return std::string(lastComponent(style, target)) + " is read-only there";
    if (!platform.canWriteIn(folder))
        return "Ozodeck cannot write in the folder \"" + folder + "\"";
    return "the copy ended with exit status " + std::to_string(status)
        + ": the file could not be read, or the disk is full";
}

} // namespace ozo::steps
