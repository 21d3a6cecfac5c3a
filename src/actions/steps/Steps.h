#pragma once
// Small steps that several handlers share: checking a file chosen in a text
// box, and running a command whose result a later step needs.
#include "platform/Platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::steps {

// Messages of several features.
inline constexpr const char* setShortcutMessage = "Make sure you have set the shorcut.";
inline constexpr const char* unknownErrorMessage = "Unknown Error";

// Why the text of a box that should name an existing file cannot be used
// (empty, a placeholder, a text that cannot go into a copy or a command line
// as commandNameProblem tells, a file that does not exist, something that is
// not a regular file), or nothing when it can. `what` names the file for
// the message, e.g. "the map file".
std::optional<std::string> chosenFileProblem(Platform& platform, const std::string& text, const std::string& what);

// The message for a path that names something other than a regular file.
std::string notARegularFileMessage(const std::string& path);

// True when a map is chosen (`name` is not empty) and the file named in a
// box can be used (chosenFileProblem); otherwise shows the first message
// that applies (`chooseMapMessage`, or the file's problem) and gives false.
bool requireMapAndFile(Platform& platform, const std::string& name, const std::string& chooseMapMessage,
                       const std::string& file, const std::string& what);

// A file name typed into a box, taken once for the whole step: one pair of
// double quotes around it goes (a path pasted as Windows' "Copy as path"
// gives it); a relative path names a file from the application folder (the
// folder the program works in), whatever folder is current when the step
// starts, so that the file checked is the file used. Other text stays as it is.
std::string typedFile(Platform& platform, const std::string& text);

// Whether the file at `copy` is what `original` is by Compare's rule (the
// same last-modified time, in whole seconds, and length); false when either
// is missing. The bytes are not read.
bool sameByTimeAndLength(Platform& platform, const std::string& original, const std::string& copy);

// True when the desktop can open files and folders; otherwise says why it
// cannot open `what` (nothing would happen and nothing would be said) and
// gives false, before anything runs.
bool requireDesktopOpener(Platform& platform, const std::string& what);

// True when a folder that the program builds an interpreter's command line
// from can be put on it; otherwise shows a message naming the folder and
// gives false, before anything runs.
bool requireCommandFolder(Platform& platform, const std::string& folder);

// The dialog in which a map file is chosen ("Browse ..." of the Set window,
// "..." of the CE Mode window).
inline const FileDialogRequest mapFileDialog{"Maps (*.map)", {"*.MAP"}};

// The program a command line names, as a message shows it: its first part in
// double quotes, or else its first word.
std::string programOf(std::string_view commandLine);

// The program of a recorded command line (a tool's settings file), as a
// message shows it: its first part in double quotes, or else the whole text,
// which is a path that may hold blanks.
std::string recordedProgramOf(std::string_view commandLine);

// The line that says why a command could not start:
// `Could not start "<program>": <reason>.`
std::string couldNotStartLine(const std::string& program, const Failure& why);

// A message about a command that could not start: the handler's own sentence,
// then, on a line of its own, the program and the reason.
std::string couldNotStartMessage(const std::string& sentence, const std::string& program, const Failure& why);

// A command run to its end: it started and ended with exit status 0, or why not.
struct CommandRun {
    std::optional<std::string> notStarted; // the couldNotStartLine when it could not start
    int status = 0;                        // its exit status when it started
    bool ok() const { return !notStarted && status == 0; }
    explicit operator bool() const { return ok(); }
    // The handler's sentence about the failed step, followed by why the
    // command could not start when that was the failure.
    std::string explained(const std::string& sentence) const;
};

// A file that a command copies: the progress of a copy is the copies it has
// finished.
struct CopiedFile {
    std::string source;
    std::string target;
};

// What the busy window shows while the program waits for a command, and
// where it learns how far the work has come.
struct WaitShows {
    // In the player's words: "Applying mod.ppf to bloodgulch.map".
    std::string doing;
    // The command runs a companion tool that writes its progress: a
    // progress file of the program's own is made for the run, named to the
    // command and removed after it.
    bool toolProgress = false;
    // The files the command copies (none: it copies nothing that is
    // counted). A copy counts as finished once its target has been written
    // since the command started and holds its source's last-modified time
    // and length (a copy gives the time last, when the file is whole); a
    // target that is the same before the copy does not count until it is
    // written again.
    std::vector<CopiedFile> copies;

    // What is being done, without a measure of how far it has come.
    static WaitShows saying(std::string doing);
    static WaitShows tool(std::string doing);
    static WaitShows copying(std::string doing, std::vector<CopiedFile> copies);
};

// Starts the command and waits for it while the busy window shows what
// `shows` says; its exit status, or why it could not start.
Result<int> startAndWait(Platform& platform, const std::string& commandLine, WindowStyle style,
                         const WaitShows& shows = WaitShows());

// Starts the command and waits for it (as startAndWait).
CommandRun runAndWait(Platform& platform, const std::string& commandLine, WindowStyle style,
                      const WaitShows& shows = WaitShows());

// True when the map has its backup copy; otherwise says so and gives false.
bool requireBackupCopy(Platform& platform, const std::string& name);

// True when none of the maps (full paths, in one folder) is read-only: a
// read-only map is the player's protection, so no step writes it. Otherwise
// shows one message naming the read-only ones and their folder, before
// anything runs, and gives false. A map that does not exist is not read-only.
bool requireWritableMaps(Platform& platform, const std::vector<std::string>& maps);

// Why a copy that the interpreter ran (and that ended with `status`) did not
// leave `target`, as far as the files tell: the source is gone, the folder is
// missing or cannot be written, the target is read-only; else the exit status.
std::string whyCopyFailed(Platform& platform, const std::string& source, const std::string& target, int status);

// True when the file may be written: it does not exist yet, or the user
// answers Yes to replacing it (`where` names its folder for the question).
bool mayReplace(Platform& platform, const std::string& path, const std::string& fileName, const std::string& where);

// The folders the program writes in: the application folder (backups,
// patches, settings) and the maps folder. When one of them cannot be written,
// as for a game under "Program Files" started without elevation, one message
// names it and says what to do, so that the player does not meet a failure
// at each step instead. Gives false then.
bool checkWritableFolders(Platform& platform);

// The folder without trailing separators.
std::string withoutTrailingSeparator(PathStyle style, std::string folder);

// Whether the file lies directly in the folder (names compare without regard to case).
bool liesIn(PathStyle style, const std::string& file, const std::string& folder);

} // namespace ozo::steps
