/*
 * Implements an in-memory platform for tests. Files, folders and other entries live in maps keyed
 * by a lower-cased path; in Windows style the key also uses backslashes, so lookups ignore case
 * while each file keeps the spelling it was created with. Commands, messages, questions, dialogs
 * and the program's end are recorded as events in order. Commands are answered by commandScript,
 * or by the interpreter when no script is set, and questions and dialogs take their answers from
 * queues. In Windows style a current folder is kept for each drive, and every add, write or rename
 * takes the next value of a stamp counter that changeStamp reports.
 */
#include "support/FakePlatform.h"

#include "core/PathStyle.h"
#include "platform/os/FileSystem.h"

#include <algorithm>

namespace ozo::testing {

namespace {

// A handle whose wait returns the status chosen when the command was answered. Nothing actually
// runs.
class FakeCommand final : public CommandHandle {
public:
    explicit FakeCommand(int status) : m_status(status) {}
    int wait() override { return m_status; }

private:
    int m_status;
};

Event eventOf(Event::Kind kind, std::string text = {})
{
    Event e;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

} // namespace

// An outcome that refuses to start, which runCommand turns into a failure carrying this reason.
CommandOutcome notStarted(std::string why)
{
    CommandOutcome outcome;
    outcome.starts = false;
    outcome.whyNotStarted = std::move(why);
    return outcome;
}

// Sets only the exit status; every other field keeps its default.
CommandOutcome exitedWith(int status)
{
    CommandOutcome outcome;
    outcome.exitStatus = status;
    return outcome;
}

// Returns a script that gives a copy of the same outcome for any command line.
std::function<CommandOutcome(const std::string&)> always(CommandOutcome outcome)
{
    return [outcome](const std::string&) { return outcome; };
}

// Registers the application folder and its parents, then makes it current. In Windows style this
// also selects its drive.
FakePlatform::FakePlatform(std::string applicationFolder, PathStyle style)
    : m_style(style), m_applicationFolder(std::move(applicationFolder))
{
    addFolder(m_applicationFolder);
    setCurrent(m_applicationFolder);
}

// Lower-cases the path, turns '/' into '\' in Windows style, and strips trailing separators except
// from a lone root or a drive root. For example, "C:/Games/Halo/" becomes "c:\games\halo", while
// "C:/" stops at "c:\" because it has three characters with a colon second.
std::string FakePlatform::key(const std::string& path) const
{
    std::string k = asciiLower(path);
    if (m_style == PathStyle::Windows)
        for (char& c : k)
            if (c == '/')
                c = '\\';
    while (k.size() > 1 && isSeparator(m_style, k.back()) && !(k.size() == 3 && k[1] == ':'))
        k.pop_back();
    return k;
}

std::string FakePlatform::parentKey(const std::string& k) const
{
    return std::string(parentPath(m_style, k));
}

// Returns the upper-cased drive letter, so "c:\x" gives 'C'. It returns 0 for a path with no drive
// and always in POSIX style.
char FakePlatform::driveOf(const std::string& path) const
{
    if (m_style != PathStyle::Windows)
        return 0;
    if (path.size() >= 2 && path[1] == ':') {
        char c = path[0];
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

// Walks up from the path, inserting each folder key, and stops at the first ancestor already
// present or when the parent of a key is that key itself. This keeps every parent of a known
// folder known.
void FakePlatform::addFolder(const std::string& path)
{
    std::string k = key(path);
    while (!k.empty() && !m_folders.count(k)) {
        m_folders.insert(k);
        std::string parent = parentKey(k);
        if (parent == k)
            break;
        k = parent;
    }
}

// Creates the parent folders, then stores the bytes under the key. The last component keeps the
// caller's spelling for listings and spellingOnDisk. A file that already exists under the same key
// is replaced.
void FakePlatform::addFile(const std::string& path, std::string bytes, std::int64_t modifiedSeconds)
{
    addFolder(std::string(parentPath(m_style, path)));
    m_files[key(path)] =
        File{std::move(bytes), modifiedSeconds, std::string(lastComponent(m_style, path)), false, m_nextStamp++};
}

// An entry that is neither a file nor a folder; only pathExists sees it.
void FakePlatform::addOtherEntry(const std::string& path)
{
    addFolder(std::string(parentPath(m_style, path)));
    m_otherEntries.insert(key(path));
}

// Unknown paths are ignored.
void FakePlatform::setReadOnly(const std::string& path, bool readOnly)
{
    if (auto it = m_files.find(key(path)); it != m_files.end())
        it->second.readOnly = readOnly;
}

bool FakePlatform::isReadOnly(const std::string& path)
{
    auto it = m_files.find(key(path));
    return it != m_files.end() && it->second.readOnly;
}

bool FakePlatform::hasFile(const std::string& path) const { return m_files.count(key(path)) != 0; }

std::string FakePlatform::fileBytes(const std::string& path) const
{
    auto it = m_files.find(key(path));
    return it == m_files.end() ? std::string() : it->second.bytes;
}

std::vector<Event> FakePlatform::commands() const
{
    std::vector<Event> result;
    for (const auto& e : events)
        if (e.kind == Event::Kind::Command)
            result.push_back(e);
    return result;
}

std::vector<std::string> FakePlatform::messages() const
{
    std::vector<std::string> result;
    for (const auto& e : events)
        if (e.kind == Event::Kind::Message)
            result.push_back(e.text);
    return result;
}

std::vector<std::string> FakePlatform::commandLines() const
{
    std::vector<std::string> result;
    for (const auto& e : commands())
        result.push_back(e.text);
    return result;
}

// The recorded event holds the window style, the current folder, the wait flag and the progress
// file. A refused start is recorded with "  [failed to start]" appended and returns the outcome's
// reason. Otherwise the effect runs after the event is pushed, so any events it records come after
// the command.
Result<std::unique_ptr<CommandHandle>> FakePlatform::runCommand(const std::string& commandLine, WindowStyle style,
                                                                bool willWait, const std::string& progressFile)
{
    CommandOutcome outcome = commandScript ? commandScript(commandLine) : interpreter.answer(commandLine, *this);
    Event e = eventOf(Event::Kind::Command, commandLine);
    e.style = style;
    e.folder = currentFolder();
    e.waited = willWait;
    e.progressFile = progressFile;
    if (!outcome.starts) {
        e.text += "  [failed to start]";
        events.push_back(e);
        return failure(outcome.whyNotStarted);
    }
    events.push_back(e);
    if (outcome.effect)
        outcome.effect();
    return std::unique_ptr<CommandHandle>(std::make_unique<FakeCommand>(outcome.exitStatus));
}

// Writes what was shown while waiting onto the most recent Command event: the "doing" text, a
// progress reading taken now if a progress callback exists, and the counts. It then returns the
// handle's status.
int FakePlatform::waitFor(CommandHandle& command, const WaitShown& shown)
{
    for (auto e = events.rbegin(); e != events.rend(); ++e)
        if (e->kind == Event::Kind::Command) {
            e->doing = shown.doing;
            if (shown.progress)
                e->progressAtEnd = shown.progress();
            e->progressCounts = shown.counts;
            break;
        }
    return command.wait();
}

// The command line is logged and the script copied while the mutex is held. The script itself runs
// after the lock is released. Without a script, the run fails as if the program were missing.
Result<CommandOutput> FakePlatform::runForOutput(const std::string& commandLine)
{
    std::function<Result<CommandOutput>(const std::string&)> script;
    {
        std::lock_guard lock(m_outputMutex);
        m_outputRuns.push_back(commandLine);
        script = outputScript;
    }
    if (!script)
        return failure("the program cannot be found");
    return script(commandLine);
}

std::vector<std::string> FakePlatform::outputRuns() const
{
    std::lock_guard lock(m_outputMutex);
    return m_outputRuns;
}

// Returns the folder recorded for the current drive, or an empty string if that drive has none.
std::string FakePlatform::currentFolder() const
{
    auto it = m_driveFolders.find(m_currentDrive);
    return it == m_driveFolders.end() ? std::string() : it->second;
}

// In POSIX style this always succeeds. In Windows style it needs a drive letter, and the first
// visit to a drive makes its root, such as "D:\", that drive's folder.
bool FakePlatform::setCurrentDrive(const std::string& path)
{
    if (m_style != PathStyle::Windows)
        return true;
    char drive = driveOf(path);
    if (!drive)
        return false;
    m_currentDrive = drive;
    if (!m_driveFolders.count(drive))
        m_driveFolders[drive] = std::string(1, drive) + ":\\";
    return true;
}

// The folder must already be known. In Windows style the path is stored as given for its own
// drive, but the current drive does not change, so currentFolder shows it only after
// setCurrentDrive.
bool FakePlatform::setCurrentFolder(const std::string& path)
{
    if (!m_folders.count(key(path)))
        return false;
    char drive = m_style == PathStyle::Windows ? driveOf(path) : 0;
    if (m_style == PathStyle::Windows && !drive)
        return false;
    m_driveFolders[drive] = path;
    return true;
}

// Unlike setCurrentFolder, this creates the folder if needed and also switches the current drive.
void FakePlatform::setCurrent(const std::string& folder)
{
    addFolder(folder);
    m_currentDrive = m_style == PathStyle::Windows ? driveOf(folder) : 0;
    m_driveFolders[m_currentDrive] = folder;
}

std::optional<FileFacts> FakePlatform::fileFacts(const std::string& path)
{
    auto it = m_files.find(key(path));
    if (it == m_files.end())
        return std::nullopt;
    return FileFacts{it->second.modifiedSeconds, it->second.bytes.size()};
}

bool FakePlatform::fileExists(const std::string& path) { return hasFile(path); }

bool FakePlatform::folderExists(const std::string& path) { return m_folders.count(key(path)) != 0; }

// Returns nullopt for an unknown folder. Otherwise it matches only files directly in the folder
// against the pattern, using their stored spelling, and sorts them without regard to case. Folders
// are never listed.
std::optional<std::vector<std::string>> FakePlatform::listFiles(const std::string& folder,
                                                                const std::string& pattern)
{
    const std::string folderKey = key(folder);
    if (!m_folders.count(folderKey))
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& [fileKey, file] : m_files)
        if (parentKey(fileKey) == folderKey && os::wildcardMatch(pattern, file.name))
            names.push_back(file.name);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return asciiLower(a) < asciiLower(b); });
    return names;
}

// A missing file and a folder that cannot be written give different failure texts.
Result<> FakePlatform::deleteFile(const std::string& path)
{
    const std::string fileKey = key(path);
    if (!m_files.count(fileKey))
        return failure("no such file");
    if (!writableFolderKey(parentKey(fileKey)))
        return failure("Access is denied");
    m_files.erase(fileKey);
    return {};
}

// A new name that differs only in case has the same key, so it is allowed and just updates the
// stored spelling. Both folders must be writable. The bytes and modified time move with the file,
// and it gets a new stamp.
Result<> FakePlatform::renameFile(const std::string& from, const std::string& to)
{
    auto it = m_files.find(key(from));
    if (it == m_files.end())
        return failure("no such file");
    const bool onlyTheCaseChanges = key(to) == it->first;
    if (!onlyTheCaseChanges && m_files.count(key(to)))
        return failure("the new name is taken");
    if (!writableFolderKey(parentKey(key(to))) || !writableFolderKey(parentKey(it->first)))
        return failure("Access is denied");
    File moved = it->second;
    moved.name = std::string(lastComponent(m_style, to));
    moved.stamp = m_nextStamp++;
    m_files.erase(it);
    m_files[key(to)] = std::move(moved);
    return {};
}

Result<std::string> FakePlatform::readFile(const std::string& path)
{
    auto it = m_files.find(key(path));
    if (it == m_files.end())
        return failure("no such file");
    return it->second.bytes;
}

// A folder is writable only if it exists and no entry of readOnlyFolders has the same key.
bool FakePlatform::writableFolderKey(const std::string& folderKey) const
{
    if (!m_folders.count(folderKey))
        return false;
    for (const std::string& readOnly : readOnlyFolders)
        if (key(readOnly) == folderKey)
            return false;
    return true;
}

bool FakePlatform::canWriteIn(const std::string& folder) { return writableFolderKey(key(folder)); }

// Fails when the folder cannot be written or the file is marked read-only. A new file takes its
// name from this path, but an existing file keeps its first spelling. Each write sets the same
// fixed modified time and takes a new stamp.
Result<> FakePlatform::writeFile(const std::string& path, std::string_view bytes)
{
    if (!writableFolderKey(parentKey(key(path))) || isReadOnly(path))
        return failure("Access is denied");
    auto& file = m_files[key(path)];
    if (file.name.empty())
        file.name = std::string(lastComponent(m_style, path));
    file.bytes = std::string(bytes);
    file.modifiedSeconds = 2000;
    file.stamp = m_nextStamp++;
    return {};
}

// Reports the write counter as the first field, with 0 as the second.
std::optional<ChangeStamp> FakePlatform::changeStamp(const std::string& path)
{
    auto it = m_files.find(key(path));
    if (it == m_files.end())
        return std::nullopt;
    return ChangeStamp{static_cast<std::int64_t>(it->second.stamp), 0};
}

// Names are numbered by how many temporary files came before, so the first in POSIX style is
// "/tmp/ozo-progress-1.tmp". Each name is remembered in temporaryFiles.
Result<std::string> FakePlatform::createTemporaryFile()
{
    const std::string folder = m_style == PathStyle::Windows ? "C:\\Temp" : "/tmp";
    addFolder(folder);
    const std::string path =
        joinPath(m_style, folder, "ozo-progress-" + std::to_string(temporaryFiles.size() + 1) + ".tmp");
    addFile(path);
    temporaryFiles.push_back(path);
    return path;
}

// The first path must name a file. The keys are compared, so two spellings that differ only in
// case name the same file.
bool FakePlatform::sameFile(const std::string& a, const std::string& b)
{
    return hasFile(a) && key(a) == key(b);
}

// Only the last component is corrected, to the stored name; the parent stays as given. An unknown
// path comes back unchanged.
std::string FakePlatform::spellingOnDisk(const std::string& path)
{
    auto it = m_files.find(key(path));
    if (it == m_files.end())
        return path;
    return joinPath(m_style, parentPath(m_style, path), it->second.name);
}

void FakePlatform::showMessage(const std::string& text)
{
    events.push_back(eventOf(Event::Kind::Message, text));
}

// Each question is recorded, then answered from the front of the queue. It answers false once the
// queue is empty.
bool FakePlatform::askYesNo(const std::string& text)
{
    events.push_back(eventOf(Event::Kind::Question, text));
    if (answers.empty())
        return false;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

// Records the filter text and patterns. It returns the next queued result, or nullopt when the
// queue is empty.
std::optional<std::string> FakePlatform::openFileDialog(const FileDialogRequest& request)
{
    Event e = eventOf(Event::Kind::Dialog, dialogFilterText(request));
    e.patterns = request.patterns;
    events.push_back(e);
    if (dialogResults.empty())
        return std::nullopt;
    auto result = dialogResults.front();
    dialogResults.pop_front();
    return result;
}

void FakePlatform::endProgram()
{
    ended = true;
    events.push_back(eventOf(Event::Kind::End));
}

// The pair is logged before any check, so failed comparisons are also recorded. Each path is
// checked in turn, first a and then b: missing gives one failure, listed in unreadableFiles
// another.
Result<bool> FakePlatform::sameBytes(const std::string& a, const std::string& b)
{
    byteComparisons.emplace_back(a, b);
    for (const std::string& path : {a, b}) {
        if (!hasFile(path))
            return failure("\"" + path + "\": no such file");
        for (const std::string& unreadable : unreadableFiles)
            if (key(unreadable) == key(path))
                return failure("\"" + path + "\": Access is denied");
    }
    return fileBytes(a) == fileBytes(b);
}

// The unreadableFiles check comes before the read. A file shorter than count comes back whole.
Result<std::string> FakePlatform::readFileStart(const std::string& path, std::size_t count)
{
    for (const std::string& unreadable : unreadableFiles)
        if (key(unreadable) == key(path))
            return failure("Access is denied");
    auto bytes = readFile(path);
    if (!bytes)
        return bytes;
    return bytes->substr(0, count);
}

// True if the path is a known file, folder or other entry.
bool FakePlatform::pathExists(const std::string& path)
{
    const std::string k = key(path);
    return m_files.count(k) || m_folders.count(k) || m_otherEntries.count(k);
}

} // namespace ozo::testing
