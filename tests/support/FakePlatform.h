#pragma once
// A platform for handler and window tests: an in-memory file system with
// names compared without regard to case, drives and per-drive current
// folders (Windows style) or one current folder (POSIX style), and a log of
// every command, message, question, dialog and program end, in order.
// Commands do not run: the scripted interpreter (rules stated as data) or a
// test's own command script decides whether each starts, what it does to the
// files and its exit status. No Qt: the handler tests build without it.
#include "platform/Platform.h"
#include "support/ScriptedInterpreter.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ozo::testing {

// The application folder of a game installed as most players have it.
inline constexpr const char* installedFolder = "C:\\Games\\Halo\\ozo";

struct Event {
    enum class Kind { Command, Message, Question, Dialog, End };
    Kind kind;
    std::string text;            // command line, message or question text, dialog filter as shown
    WindowStyle style = WindowStyle::Hidden; // commands
    std::string folder;          // current folder when a command started
    bool waited = false;         // the handler waited for the command
    std::vector<std::string> patterns; // dialogs: the patterns of the files listed
    std::string progressFile;    // commands: the progress file named to it
    std::string doing;           // waited commands: what the busy window says is being done
    // Waited commands: the progress the wait's measure gave once the
    // command had run (nothing when it has none or it told nothing), and
    // whether it counts whole things.
    std::optional<WorkProgress> progressAtEnd;
    bool progressCounts = false;
};

struct CommandOutcome {
    bool starts = true;
    int exitStatus = 0;
    std::function<void()> effect; // what the command does to the files, run when it starts
    std::string whyNotStarted = "the program cannot be found"; // the failure's reason when it does not start
};

// Outcomes by name: the command does not start, for that reason...
CommandOutcome notStarted(std::string why = "the program cannot be found");
// ...or it starts, does nothing and ends with the status.
CommandOutcome exitedWith(int status);
// A command script that answers every command line with the same outcome.
std::function<CommandOutcome(const std::string&)> always(CommandOutcome outcome);

class FakePlatform : public Platform {
public:
    explicit FakePlatform(std::string applicationFolder, PathStyle style = PathStyle::Windows);

    // --- Scripting ---
    // What the commands do, as rules; used unless a command script is set.
    ScriptedInterpreter interpreter;
    // A test's own answer to each command line, for what rules cannot say.
    std::function<CommandOutcome(const std::string& commandLine)> commandScript;
    // The answer to each runForOutput; a failure to start when not set.
    // Called on whatever thread runForOutput is called on.
    std::function<Result<CommandOutput>(const std::string& commandLine)> outputScript;
    std::vector<std::string> temporaryFiles;
    std::deque<bool> answers;                                  // for askYesNo; No when empty
    std::deque<std::optional<std::string>> dialogResults;       // chosen paths; cancel when empty

    // Files and folders of the fake file system.
    void addFolder(const std::string& path);
    void addFile(const std::string& path, std::string bytes = {}, std::int64_t modifiedSeconds = 1000);
    bool hasFile(const std::string& path) const;
    // Folders in which nothing can be written, renamed or deleted (as for a
    // user without elevation under "Program Files").
    std::set<std::string> readOnlyFolders;
    // Marks a file read-only (or writable again): it cannot be written or
    // copied onto.
    void setReadOnly(const std::string& path, bool readOnly = true);
    // Why the desktop cannot open files and folders; nothing: it can.
    std::optional<std::string> openerMissing;
    std::string fileBytes(const std::string& path) const;
    // An entry that is neither a file nor a folder (a named pipe, a device):
    // pathExists sees it, fileExists and folderExists do not.
    void addOtherEntry(const std::string& path);
    // Files whose bytes cannot be read (sameBytes and readFileStart fail on them).
    std::set<std::string> unreadableFiles;

    // --- What happened ---
    std::vector<Event> events;
    bool ended = false;
    std::vector<Event> commands() const;
    std::vector<std::string> messages() const;
    std::vector<std::string> commandLines() const;
    // Every command line run by runForOutput, in order (read it only while
    // no runForOutput is running).
    std::vector<std::string> outputRuns() const;
    // Every pair of files whose bytes sameBytes compared, in order.
    std::vector<std::pair<std::string, std::string>> byteComparisons;

    // --- Platform ---
    PathStyle pathStyle() const override { return m_style; }
    std::string applicationFolder() const override { return m_applicationFolder; }
    Result<std::unique_ptr<CommandHandle>> runCommand(const std::string& commandLine, WindowStyle style,
                                              bool willWait = false,
                                              const std::string& progressFile = std::string()) override;
    int waitFor(CommandHandle& command, const WaitShown& shown = WaitShown()) override;
    Result<CommandOutput> runForOutput(const std::string& commandLine) override;
    std::string currentFolder() const override;
    bool setCurrentDrive(const std::string& path) override;
    bool setCurrentFolder(const std::string& path) override;
    std::optional<FileFacts> fileFacts(const std::string& path) override;
    // Each write, copy or rename of a file gives it a new stamp.
    std::optional<ChangeStamp> changeStamp(const std::string& path) override;
    // A new empty file in C:\Temp (or /tmp); every one made is in
    // temporaryFiles.
    Result<std::string> createTemporaryFile() override;
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    std::optional<std::vector<std::string>> listFiles(const std::string& folder,
                                                      const std::string& pattern) override;
    Result<> deleteFile(const std::string& path) override;
    Result<std::string> readFile(const std::string& path) override;
    Result<> writeFile(const std::string& path, std::string_view bytes) override;
    bool canWriteIn(const std::string& folder) override;
    Result<> renameFile(const std::string& from, const std::string& to) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    bool isReadOnly(const std::string& path) override;
    std::optional<std::string> desktopOpenerMissing() override { return openerMissing; }
    // A file's folder as given, with the file's name as first written.
    std::string spellingOnDisk(const std::string& path) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    void endProgram() override;
    Result<bool> sameBytes(const std::string& a, const std::string& b) override;
    Result<std::string> readFileStart(const std::string& path, std::size_t count) override;
    bool pathExists(const std::string& path) override;

    // Sets the current drive and folder directly (Windows style: "C:\x").
    void setCurrent(const std::string& folder);

private:
    struct File {
        std::string bytes;
        std::int64_t modifiedSeconds;
        std::string name; // the file's name as first written
        bool readOnly = false;
        std::uint64_t stamp = 0;
    };
    std::uint64_t m_nextStamp = 1;
    std::string key(const std::string& path) const;
    std::string parentKey(const std::string& key) const;
    bool writableFolderKey(const std::string& folderKey) const;
    char driveOf(const std::string& path) const;

    mutable std::mutex m_outputMutex;
    std::vector<std::string> m_outputRuns;
    PathStyle m_style;
    std::string m_applicationFolder;
    std::map<std::string, File> m_files;   // by key
    std::set<std::string> m_folders;       // by key
    std::set<std::string> m_otherEntries;  // by key
    char m_currentDrive = 'C';
    std::map<char, std::string> m_driveFolders; // Windows style; POSIX uses drive 0
};

} // namespace ozo::testing
