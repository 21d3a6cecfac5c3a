#pragma once
// Running a command whose result a later step needs: the busy window shows
// what is being done and how far it has come while the program waits, and
// what failed is told in the player's words.
#include "platform/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace ozo::steps {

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
    // since the command started and is its source by Compare's rule (a copy
    // gives the time last, when the file is whole); a target that is the
    // same before the copy does not count until it is written again.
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

// Why a copy that the interpreter ran (and that ended with `status`) did not
// leave `target`, as far as the files tell: the source is gone, the folder is
// missing or cannot be written, the target is read-only; else the exit status.
std::string whyCopyFailed(Platform& platform, const std::string& source, const std::string& target, int status);

} // namespace ozo::steps
